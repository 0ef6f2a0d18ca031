#pragma once
#include <SFML/Config.hpp>

#include <cstddef>

namespace sf { class Image; }

// Whether pictures hide everything beneath them: such a picture can be drawn
// without blending, or written without its alpha bytes.
class PixelOpacity final {
public:
    // Every one of `count` RGBA pixels has alpha 255 (true when there are none).
    static bool allOpaque(const sf::Uint8* rgba, std::size_t count);
    // The picture has pixels and no see-through one.
    static bool everyPixelOpaque(const sf::Image& picture);
};
