#include "base/pixel_opacity.hpp"

#include <SFML/Graphics/Image.hpp>

bool PixelOpacity::allOpaque(const sf::Uint8* rgba, std::size_t count)
{
    // Without an early exit, so that the loop stays a plain sweep over the bytes.
    sf::Uint8 lowestAlpha = 255;
    for (std::size_t i = 0; i < count; ++i)
        lowestAlpha &= rgba[i * 4 + 3];
    return lowestAlpha == 255;
}

bool PixelOpacity::everyPixelOpaque(const sf::Image& picture)
{
    const std::size_t count = static_cast<std::size_t>(picture.getSize().x) * picture.getSize().y;
    return count > 0 && allOpaque(picture.getPixelsPtr(), count);
}
