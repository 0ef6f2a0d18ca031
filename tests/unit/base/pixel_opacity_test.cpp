/*
 * Tests whether PixelOpacity finds every pixel of RGBA data to have alpha 255.
 */
#include "base/pixel_opacity.hpp"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PixelOpacity, OnlyPixelsWithFullAlphaHideWhatIsBeneath)
{
    struct Case {
        std::vector<sf::Uint8> alphas;
        bool opaque;
    };
    // An empty pixel list counts as opaque for allOpaque, whereas an image with no pixels is not
    // opaque for everyPixelOpaque.
    const Case cases[] = {
        {{}, true},
        {{255}, true},
        {{255, 255, 255}, true},
        {{254}, false},
        {{255, 255, 0}, false},
        {{127, 255}, false},
        {{255, 128, 255}, false},
    };
    for (const Case& c : cases) {
        std::vector<sf::Uint8> rgba;
        for (const sf::Uint8 alpha : c.alphas)
            rgba.insert(rgba.end(), {255, 255, 255, alpha});
        // The count passed is in pixels, not bytes. Each pixel adds four bytes, with alpha last.
        EXPECT_EQ(PixelOpacity::allOpaque(rgba.data(), c.alphas.size()), c.opaque) << c.alphas.size() << " pixels";
    }
}

TEST(PixelOpacity, APictureWithoutPixelsIsNotOpaque)
{
    sf::Image picture;
    EXPECT_FALSE(PixelOpacity::everyPixelOpaque(picture));
    picture.create(3, 2, sf::Color::Red);
    EXPECT_TRUE(PixelOpacity::everyPixelOpaque(picture));
    // Alpha 254 on the last pixel alone is enough to fail.
    picture.setPixel(2, 1, sf::Color(255, 0, 0, 254));
    EXPECT_FALSE(PixelOpacity::everyPixelOpaque(picture));
}

}  // namespace
