#include "base/png_reader.hpp"
#include "base/png_writer.hpp"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
// A PNG of a given kind, written with libpng into memory.
struct Kind {
    const char* name;
    int colour;
    int depth;
    bool interlaced;
    bool seeThrough;   // a tRNS chunk: palette entries, or one RGB colour
    bool gamma;        // a gAMA chunk, which a converting reader would act on
};

constexpr unsigned width = 37, height = 23;   // odd sizes, so rows end inside a byte

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

int channelsOf(int colour)
{
    switch (colour) {
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    default: return 1;
    }
}

// Samples vary with the position (and reach every palette entry), so rows and
// channels placed wrong show.
std::string writePng(const Kind& kind)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, kind.depth, kind.colour,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    const int entries = 1 << kind.depth;
    if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(static_cast<std::size_t>(entries));
        std::vector<png_byte> alpha(static_cast<std::size_t>(entries));
        for (int i = 0; i < entries; ++i) {
            palette[static_cast<std::size_t>(i)] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                                                    static_cast<png_byte>(i * 5 + 3)};
            alpha[static_cast<std::size_t>(i)] = static_cast<png_byte>(i % 3 == 0 ? 0 : i * 29);
        }
        png_set_PLTE(png, info, palette.data(), entries);
        if (kind.seeThrough)   // fewer alpha entries than colours: the rest stay opaque
            png_set_tRNS(png, info, alpha.data(), entries > 2 ? entries - 1 : 1, nullptr);
    } else if (kind.seeThrough) {
        png_color_16 key{};
        key.red = 10;
        key.green = 20;
        key.blue = 30;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (kind.gamma)
        png_set_gAMA(png, info, 0.5);
    png_write_info(png, info);
    const int samples = channelsOf(kind.colour);
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * samples * kind.depth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(rowBytes));
    for (unsigned y = 0; y < height; ++y)
        for (std::size_t i = 0; i < rowBytes; ++i)
            rows[y][i] = static_cast<png_byte>((i * 7 + y * 13) % 251);
    // Every third row of an RGB picture is the see-through colour itself.
    if (kind.colour == PNG_COLOR_TYPE_RGB && kind.depth == 8 && kind.seeThrough)
        for (unsigned y = 0; y < height; y += 3)
            for (unsigned x = 0; x < width; ++x) {
                rows[y][x * 3] = 10;
                rows[y][x * 3 + 1] = 20;
                rows[y][x * 3 + 2] = 30;
            }
    if (kind.colour == PNG_COLOR_TYPE_PALETTE && kind.depth == 8)   // indices within the palette
        for (auto& row : rows)
            for (auto& index : row)
                index = static_cast<png_byte>(index % entries);
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::vector<sf::Uint8> pixelsOf(const sf::Image& image)
{
    const sf::Vector2u size = image.getSize();
    return std::vector<sf::Uint8>(image.getPixelsPtr(), image.getPixelsPtr() + std::size_t(size.x) * size.y * 4);
}

// The reader takes the file and gives the graphics library's size and pixels.
void expectTheGraphicsLibrarysPixels(const std::string& bytes)
{
    sf::Image expected;
    ASSERT_TRUE(expected.loadFromMemory(bytes.data(), bytes.size()));
    sf::Vector2u size;
    std::vector<sf::Uint8> pixels;
    ASSERT_TRUE(PngReader::readRgba(bytes, size, pixels));
    EXPECT_EQ(size, expected.getSize());
    EXPECT_TRUE(pixels == pixelsOf(expected));
}
}

TEST(PngReader, ThePlainKindsReadToTheGraphicsLibrarysPixels)
{
    const Kind kinds[] = {
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, false},
        {"RGB", PNG_COLOR_TYPE_RGB, 8, false, false, false},
        {"RGB with a see-through colour", PNG_COLOR_TYPE_RGB, 8, false, true, false},
        {"palette of 8 bits", PNG_COLOR_TYPE_PALETTE, 8, false, false, false},
        {"palette of 8 bits, see-through entries", PNG_COLOR_TYPE_PALETTE, 8, false, true, false},
        {"palette of 4 bits, see-through entries", PNG_COLOR_TYPE_PALETTE, 4, false, true, false},
        {"palette of 2 bits", PNG_COLOR_TYPE_PALETTE, 2, false, false, false},
        {"palette of 1 bit, see-through entries", PNG_COLOR_TYPE_PALETTE, 1, false, true, false},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string bytes = writePng(kind);
        ASSERT_FALSE(bytes.empty());
        expectTheGraphicsLibrarysPixels(bytes);
    }
}

TEST(PngReader, TheGamesOwnPicturesReadToTheGraphicsLibrarysPixels)
{
    for (const char* path : {"Files/global/mech_board.png", "Files/global/buttons.png", "Files/global/player.png",
                             "Files/rooms/quorvin_courtyard/image.png"}) {
        SCOPED_TRACE(path);
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        expectTheGraphicsLibrarysPixels(text.str());
    }
}

// Kinds a reader could turn into other pixels than the graphics library's
// (grey expanded, 16 bits cut, gamma applied, passes interleaved) are left to it.
TEST(PngReader, OtherKindsAreLeftToTheUsualLoading)
{
    const Kind kinds[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false, false},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, false},
        {"RGBA of 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, false},
        {"RGBA, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false, false},
        {"palette, interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, true, false},
        {"RGBA with a gamma chunk", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, true},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string bytes = writePng(kind);
        ASSERT_FALSE(bytes.empty());
        sf::Vector2u size(1, 1);
        std::vector<sf::Uint8> pixels(4);
        EXPECT_FALSE(PngReader::readRgba(bytes, size, pixels));
        EXPECT_EQ(size, sf::Vector2u());
        EXPECT_TRUE(pixels.empty());
        sf::Image usual;
        EXPECT_TRUE(usual.loadFromMemory(bytes.data(), bytes.size()));
    }
}

TEST(PngReader, ABrokenFileIsRefusedWithNothingRead)
{
    const std::string whole = writePng({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, false});
    ASSERT_GT(whole.size(), 100u);
    std::string flipped = whole;
    flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x5a);   // inside the pixel data
    std::string wrongSignature = whole;
    wrongSignature[1] = 'Q';
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"the signature alone", whole.substr(0, 8)},
        {"cut inside the header", whole.substr(0, 20)},
        {"cut inside the pixel data", whole.substr(0, whole.size() / 2)},
        {"cut before its end chunk", whole.substr(0, whole.size() - 12)},
        {"a flipped byte in the pixel data", flipped},
        {"a wrong signature", wrongSignature},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        sf::Vector2u size;
        std::vector<sf::Uint8> pixels;
        EXPECT_FALSE(PngReader::readRgba(bytes, size, pixels));
        EXPECT_EQ(size, sf::Vector2u());
        EXPECT_TRUE(pixels.empty());
    }
}

namespace {
// What readStrips handed over, put back together, and how it was handed.
struct Gathered {
    bool read = false;
    int begins = 0;
    sf::Vector2u size;
    std::vector<sf::Uint8> pixels;
    unsigned strips = 0;
    unsigned tallest = 0;   // rows in the tallest strip
    bool inOrder = true;    // each strip begins where the one before ended, after `begin`
};

Gathered gatherStrips(const std::string& bytes, std::size_t stripBytes)
{
    Gathered got;
    unsigned nextRow = 0;
    got.read = PngReader::readStrips(
        bytes, stripBytes,
        [&](sf::Vector2u size) {
            ++got.begins;
            got.size = size;
        },
        [&](unsigned firstRow, unsigned rows, const sf::Uint8* pixels) {
            got.inOrder = got.inOrder && got.begins == 1 && firstRow == nextRow && rows > 0;
            nextRow = firstRow + rows;
            ++got.strips;
            got.tallest = std::max(got.tallest, rows);
            got.pixels.insert(got.pixels.end(), pixels, pixels + std::size_t(got.size.x) * rows * 4);
        });
    return got;
}

// An RGBA picture of noise (it hardly compresses, so its pixel data spans many chunks),
// encoded by the game's own writer.
std::string writeNoise(unsigned noiseWidth, unsigned noiseHeight)
{
    std::vector<sf::Uint8> pixels(std::size_t(noiseWidth) * noiseHeight * 4);
    std::uint32_t state = 12345u;
    for (sf::Uint8& sample : pixels) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<sf::Uint8>(state >> 24);
    }
    std::string bytes;
    PngWriter::encode(pixels.data(), {noiseWidth, noiseHeight}, PngWriter::Rows::topDown, bytes);
    return bytes;
}
}

// Handed over a strip at a time, a picture has exactly the pixels read whole,
// whatever the strip's size: one row, a few rows that do not divide the
// picture's height, more than the whole picture.
TEST(PngReader, StripsHoldThePixelsOfTheWholePicture)
{
    const Kind kinds[] = {
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, false},
        {"RGB with a see-through colour", PNG_COLOR_TYPE_RGB, 8, false, true, false},
        {"palette of 4 bits, see-through entries", PNG_COLOR_TYPE_PALETTE, 4, false, true, false},
        {"palette of 1 bit", PNG_COLOR_TYPE_PALETTE, 1, false, false, false},
    };
    const std::size_t rowBytes = std::size_t(width) * 4;
    struct Strip {
        std::size_t bytes;
        unsigned rows;   // the rows a strip holds then (the last one may hold fewer)
    };
    const Strip strips[] = {
        {0, 1}, {rowBytes, 1}, {rowBytes * 2 - 1, 1}, {rowBytes * 5, 5}, {rowBytes * 5 + 3, 5}, {rowBytes * 1000, height},
    };
    for (const Kind& kind : kinds) {
        const std::string bytes = writePng(kind);
        sf::Vector2u size;
        std::vector<sf::Uint8> whole;
        ASSERT_TRUE(PngReader::readRgba(bytes, size, whole)) << kind.name;
        for (const Strip& strip : strips) {
            SCOPED_TRACE(std::string(kind.name) + ", strips of " + std::to_string(strip.bytes) + " bytes");
            const Gathered got = gatherStrips(bytes, strip.bytes);
            EXPECT_TRUE(got.read);
            EXPECT_EQ(got.begins, 1);
            EXPECT_EQ(got.size, sf::Vector2u(width, height));
            EXPECT_TRUE(got.inOrder);
            EXPECT_EQ(got.tallest, strip.rows);
            EXPECT_EQ(got.strips, (height + strip.rows - 1) / strip.rows);
            EXPECT_TRUE(got.pixels == whole);
        }
    }
}

// A file refused at its header hands nothing over; one broken part way stops
// handing strips at the fault and is refused all the same (the caller drops
// what it was given).
TEST(PngReader, ABrokenFileStopsTheStripsAndIsRefused)
{
    const std::string noise = writeNoise(301, 211);
    ASSERT_GT(noise.size(), 200000u);
    std::string flipped = noise;
    flipped[noise.size() * 3 / 4] = static_cast<char>(flipped[noise.size() * 3 / 4] ^ 0x5a);
    struct Case {
        const char* name;
        std::string bytes;
        bool begins;     // the header was read: `begin` was called
        bool someRows;   // strips were handed over before the fault
        bool intact;     // the bytes before the fault are the picture's own
    };
    const Case cases[] = {
        {"cut inside the header", noise.substr(0, 20), false, false, true},
        {"an interlaced picture", writePng({"RGBA, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false, false}),
         false, false, true},
        {"cut three quarters into the pixel data", noise.substr(0, noise.size() * 3 / 4), true, true, true},
        {"a flipped byte three quarters in", flipped, true, true, false},
        {"cut before its end chunk", noise.substr(0, noise.size() - 12), true, true, true},
    };
    const std::size_t stripBytes = 301 * 4 * 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Gathered got = gatherStrips(c.bytes, stripBytes);
        EXPECT_FALSE(got.read);
        EXPECT_EQ(got.begins, c.begins ? 1 : 0);
        EXPECT_EQ(got.strips > 0, c.someRows);
        EXPECT_TRUE(got.inOrder);
        EXPECT_LT(got.pixels.size(), std::size_t(301) * 211 * 4 + 1);
        // What was handed over from an intact start is the picture's own rows, as far as they go.
        sf::Vector2u size;
        std::vector<sf::Uint8> whole;
        ASSERT_TRUE(PngReader::readRgba(noise, size, whole));
        if (c.intact)
            EXPECT_TRUE(std::equal(got.pixels.begin(), got.pixels.end(), whole.begin()));
    }
}
