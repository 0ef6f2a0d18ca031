#include "base/png_writer.hpp"

#include "support/test_environment.hpp"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

bool samePixels(const sf::Image& a, const sf::Image& b)
{
    return a.getSize() == b.getSize() &&
           std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), std::size_t(a.getSize().x) * a.getSize().y * 4) == 0;
}

std::string firstBytes(const std::string& path, std::size_t count)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

sf::Image paint(unsigned width, unsigned height, const std::function<sf::Color(unsigned, unsigned)>& colour)
{
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.setPixel(x, y, colour(x, y));
    return image;
}

// Whatever the picture, the bytes read back (through the graphics library's own
// reader, as the save screen reads it) to exactly the pixels given, like the
// file the graphics library itself writes.
TEST(PngWriter, WritesAPngThatReadsBackToTheSamePixels)
{
    TempGameDir dir(false);
    struct Case {
        const char* what;
        sf::Image picture;
    };
    const Case cases[] = {
        {"an opaque thumbnail with noise",
         paint(800, 600, [](unsigned x, unsigned y) {
             return sf::Color(static_cast<sf::Uint8>(x * 31 + y), static_cast<sf::Uint8>(y * 17 ^ x),
                              static_cast<sf::Uint8>((x * y) >> 3));
         })},
        {"see-through pixels keep their alpha",
         paint(37, 11, [](unsigned x, unsigned y) {
             return sf::Color(static_cast<sf::Uint8>(x * 7), 200, static_cast<sf::Uint8>(y * 20),
                              static_cast<sf::Uint8>((x + y) % 3 == 0 ? 0 : 90 + x));
         })},
        {"one pixel", paint(1, 1, [](unsigned, unsigned) { return sf::Color(1, 2, 3); })},
        {"one see-through pixel among opaque ones",
         paint(5, 3, [](unsigned x, unsigned y) { return sf::Color(9, 8, 7, x == 4 && y == 2 ? 254 : 255); })},
    };
    for (const Case& c : cases) {
        std::string bytes = "left over from before";
        ASSERT_TRUE(PngWriter::encode(c.picture, bytes)) << c.what;
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << c.what;
        // A PNG encoded whole ends with its IEND chunk.
        ASSERT_GE(bytes.size(), 12u) << c.what;
        EXPECT_EQ(bytes.substr(bytes.size() - 12), std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12)) << c.what;
        sf::Image read;
        ASSERT_TRUE(read.loadFromMemory(bytes.data(), bytes.size())) << c.what;
        EXPECT_TRUE(samePixels(read, c.picture)) << c.what;

        const std::string theirs = (dir.path() / "theirs.png").string();
        ASSERT_TRUE(c.picture.saveToFile(theirs));
        sf::Image readTheirs;
        ASSERT_TRUE(readTheirs.loadFromFile(theirs));
        EXPECT_TRUE(samePixels(read, readTheirs)) << c.what;
    }
}

// Raw pixels read back from the graphics card come bottom row first: the PNG
// still holds the picture upright, and a string that held an earlier picture
// keeps its storage for the next one.
TEST(PngWriter, EncodesRawRowsInEitherOrder)
{
    const sf::Image picture = paint(7, 5, [](unsigned x, unsigned y) {
        return sf::Color(static_cast<sf::Uint8>(x * 30), static_cast<sf::Uint8>(y * 50), 9,
                         static_cast<sf::Uint8>(y == 4 ? 100 : 255));
    });
    std::vector<sf::Uint8> bottomUp;
    for (unsigned y = 5; y-- > 0;)
        bottomUp.insert(bottomUp.end(), picture.getPixelsPtr() + y * 7 * 4, picture.getPixelsPtr() + (y + 1) * 7 * 4);
    struct Case {
        const char* what;
        const sf::Uint8* pixels;
        PngWriter::Rows order;
    } const cases[] = {{"top row first", picture.getPixelsPtr(), PngWriter::Rows::topDown},
                       {"bottom row first", bottomUp.data(), PngWriter::Rows::bottomUp}};
    std::string bytes(4096, 'x');
    for (const Case& c : cases) {
        const std::size_t capacity = bytes.capacity();
        ASSERT_TRUE(PngWriter::encode(c.pixels, {7, 5}, c.order, bytes)) << c.what;
        EXPECT_EQ(bytes.capacity(), capacity) << c.what;
        sf::Image read;
        ASSERT_TRUE(read.loadFromMemory(bytes.data(), bytes.size())) << c.what;
        EXPECT_TRUE(samePixels(read, picture)) << c.what;
    }
    EXPECT_FALSE(PngWriter::encode(nullptr, {7, 5}, PngWriter::Rows::topDown, bytes));
    EXPECT_TRUE(bytes.empty());
}

// A picture without pixels has no PNG; the writers of files (SaveDisk) refuse
// a folder that is not there or a disk that is full (save_disk_test).
TEST(PngWriter, RefusesAnEmptyPicture)
{
    const sf::Image empty;
    std::string bytes = "left over from before";
    EXPECT_FALSE(PngWriter::encode(empty, bytes));
    EXPECT_TRUE(bytes.empty());
}

// A palette file is written for a picture of at most 256 colours (see-through
// ones among them) and reads back to its pixels; one of more colours is
// written as encode() writes it, and reads back as well. (Files of 1 to 4 bits
// an entry: the asset generator's canvas test.)
TEST(PngWriter, WritesAPaletteFileForAtMost256Colours)
{
    TempGameDir dir(false);
    struct Case {
        const char* what;
        unsigned colours;
        char colourType;   // IHDR: 3 palette, 6 RGBA
    };
    const Case cases[] = {{"256 colours, see-through ones among them", 256, 3}, {"257 colours", 257, 6}};
    for (const Case& c : cases) {
        const sf::Image picture = paint(40, 13, [&c](unsigned x, unsigned y) {
            const unsigned i = (x + y * 40) % c.colours;
            return sf::Color(static_cast<sf::Uint8>(i), static_cast<sf::Uint8>(i / 2), 7,
                             static_cast<sf::Uint8>(i % 5 == 0 ? 0 : 255 - i % 3));
        });
        const std::string path = (dir.path() / "palette.png").string();
        ASSERT_TRUE(PngWriter::writePalette(picture, path)) << c.what;
        EXPECT_EQ(firstBytes(path, 26).substr(25), std::string(1, c.colourType)) << c.what;
        sf::Image read;
        ASSERT_TRUE(read.loadFromFile(path)) << c.what;
        EXPECT_TRUE(samePixels(read, picture)) << c.what;
    }
    EXPECT_FALSE(PngWriter::writePalette(sf::Image(), (dir.path() / "empty.png").string()));
    EXPECT_FALSE(PngWriter::writePalette(paint(2, 2, [](unsigned, unsigned) { return sf::Color::Red; }), "/dev/full"));
}

} // namespace
