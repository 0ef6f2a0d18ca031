#include "save/save_thumbnail.hpp"

#include "save/save_list.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
// The colour at (x, y), counted from the top left, of pixels read bottom row first.
sf::Color pixelAt(const std::vector<sf::Uint8>& pixels, unsigned x, unsigned y)
{
    const std::size_t at = (static_cast<std::size_t>(thumbnailHeight - 1 - y) * thumbnailWidth + x) * 4;
    return sf::Color(pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]);
}

// A red band along the top and a see-through green square at the right.
class Marks final : public sf::Drawable {
public:
    Marks() : band({800.f, 20.f}), square({50.f, 50.f})
    {
        band.setFillColor(sf::Color::Red);
        square.setPosition(700.f, 500.f);
        square.setFillColor(sf::Color(0, 255, 0, 128));
    }
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override
    {
        target.draw(band, states);
        target.draw(square, states);
    }

private:
    sf::RectangleShape band;
    sf::RectangleShape square;
};
}

// The thumbnail is the world over black, every pixel opaque, read back in the
// rows OpenGL gives (bottom first), the same pixels as the graphics library's
// own read-back of the same drawing; a second picture reuses the first's buffer.
TEST(SaveThumbnail, ReadsBackTheWorldOverBlackBottomRowFirst)
{
    const Marks marks;
    SaveThumbnail thumbnail;
    std::vector<sf::Uint8> pixels;
    ASSERT_TRUE(thumbnail.take(&marks, pixels));
    ASSERT_EQ(pixels.size(), std::size_t(thumbnailWidth) * thumbnailHeight * 4);
    EXPECT_EQ(pixelAt(pixels, 10, 10), sf::Color::Red);
    EXPECT_EQ(pixelAt(pixels, 10, 590), sf::Color::Black);
    EXPECT_EQ(pixelAt(pixels, 725, 525), sf::Color(0, 128, 0, 255)) << "blended over black, opaque";

    sf::RenderTexture theirs;
    ASSERT_TRUE(theirs.create(thumbnailWidth, thumbnailHeight));
    theirs.clear(sf::Color::Black);
    theirs.draw(marks);
    theirs.display();
    const sf::Image expected = theirs.getTexture().copyToImage();
    for (unsigned y = 0; y < thumbnailHeight; ++y)
        ASSERT_EQ(std::memcmp(expected.getPixelsPtr() + std::size_t(y) * thumbnailWidth * 4,
                              pixels.data() + std::size_t(thumbnailHeight - 1 - y) * thumbnailWidth * 4,
                              std::size_t(thumbnailWidth) * 4),
                  0)
            << "row " << y;

    const sf::Uint8* const buffer = pixels.data();
    ASSERT_TRUE(thumbnail.take(nullptr, pixels));
    EXPECT_EQ(pixels.data(), buffer);
    EXPECT_EQ(pixelAt(pixels, 10, 10), sf::Color::Black) << "nothing drawn over the black";
}
