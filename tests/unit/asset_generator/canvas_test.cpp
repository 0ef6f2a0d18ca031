#include "canvas.hpp"

#include "support/test_environment.hpp"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {
bool samePixels(const sf::Image& a, const sf::Image& b)
{
    const sf::Vector2u size = a.getSize();
    return size == b.getSize() &&
           std::equal(a.getPixelsPtr(), a.getPixelsPtr() + std::size_t(size.x) * size.y * 4, b.getPixelsPtr());
}
}

// A palette file reads back to the picture's own pixels, see-through ones
// included, at every entry size the number of colours calls for.
TEST(Canvas, APaletteFileReadsBackToThePicturesPixels)
{
    struct Case {
        int colours;     // palette colours used, Clear (see-through) first
        int scale;
        int bitDepth;    // what the file must use
    };
    const Case cases[] = {{2, 1, 1}, {4, 3, 2}, {12, 4, 4}, {static_cast<int>(Colour::Count), 2, 8}};
    TempGameDir dir(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colours) + " colours");
        Canvas canvas(23, 9);
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                canvas.put(x, y, static_cast<Colour>((x * 7 + y * 3) % c.colours));
        const std::string path = (dir.path() / ("picture" + std::to_string(c.colours) + ".png")).string();
        ASSERT_TRUE(canvas.savePalette(path, c.scale));
        sf::Image read;
        ASSERT_TRUE(read.loadFromFile(path));
        EXPECT_TRUE(samePixels(read, canvas.toImage(c.scale)));
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes[24], static_cast<char>(c.bitDepth));   // IHDR: bit depth, then colour type
        EXPECT_EQ(bytes[25], static_cast<char>(3));            // a palette picture
    }
}
