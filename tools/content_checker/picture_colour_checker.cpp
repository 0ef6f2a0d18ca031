/*
 * Collects every .png under the Files folder except inside saves, decodes each to RGBA, and looks
 * up each pixel in the sorted list of the palette's opaque colours. A picture with stray pixels
 * gets one warning. The palette list is built once and shared by all pictures. Pictures are
 * checked in sorted path order, so findings are added in the same order on each run.
 */
#include "picture_colour_checker.hpp"

#include "base/png_reader.hpp"
#include "palette.hpp"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
std::uint32_t packed(const sf::Uint8* pixel)
{
    // Packs R, G, B, A into one 32-bit value in the same layout paletteColours builds, so a pixel
    // can be binary-searched in that list.
    return std::uint32_t(pixel[0]) << 24 | std::uint32_t(pixel[1]) << 16 | std::uint32_t(pixel[2]) << 8 | pixel[3];
}

// The opaque colours of the palette, sorted, as packed RGBA.
std::vector<std::uint32_t> paletteColours()
{
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < static_cast<int>(Colour::Count); ++i) {
        const sf::Color colour = toSfColor(static_cast<Colour>(i));
        // Palette entries that are not fully opaque are left out, so a pixel that matches one is
        // still reported.
        if (colour.a == 255)
            colours.push_back(std::uint32_t(colour.r) << 24 | std::uint32_t(colour.g) << 16 |
                              std::uint32_t(colour.b) << 8 | 255u);
    }
    std::sort(colours.begin(), colours.end());
    return colours;
}

// The picture's RGBA pixels: the game's own reader, or the graphics library's
// for the kinds it leaves to it.
bool readPixels(const std::string& path, sf::Vector2u& size, std::vector<sf::Uint8>& pixels)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the stream failed without eof, which counts as
    // unreadable.
    if (!in.good() && !in.eof())
        return false;
    // The game's own PNG reader is tried first. Only when it declines are the bytes handed to the
    // graphics library's loader, and empty bytes never reach it.
    if (PngReader::readRgba(bytes, size, pixels))
        return true;
    sf::Image image;
    if (bytes.empty() || !image.loadFromMemory(bytes.data(), bytes.size()))
        return false;
    size = image.getSize();
    pixels.assign(image.getPixelsPtr(), image.getPixelsPtr() + std::size_t(size.x) * size.y * 4);
    return true;
}

std::string hexColour(const sf::Uint8* pixel)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", pixel[0], pixel[1], pixel[2], pixel[3]);
    return text;
}

void checkPicture(const std::string& path, const std::vector<std::uint32_t>& palette, FindingReport& report)
{
    sf::Vector2u size;
    std::vector<sf::Uint8> pixels;
    if (!readPixels(path, size, pixels)) {
        report.error({path, 0, 0, ""}, "the picture cannot be read as a PNG");
        return;
    }
    std::size_t outside = 0;
    std::size_t first = 0;
    // Fully transparent pixels pass whatever colour they carry. The others missing from the
    // palette are counted, and the index of the first one is kept.
    for (std::size_t i = 0; i < pixels.size() / 4; ++i) {
        const sf::Uint8* pixel = pixels.data() + i * 4;
        if (pixel[3] == 0 || std::binary_search(palette.begin(), palette.end(), packed(pixel)))
            continue;
        if (outside++ == 0)
            first = i;
    }
    if (outside == 0)
        return;
    const sf::Uint8* pixel = pixels.data() + first * 4;
    report.warning({path, 0, 0, ""},
                   "pixel (" + std::to_string(first % size.x) + ", " + std::to_string(first / size.x) + ") is " +
                       hexColour(pixel) + ", which is not in the game's palette" +
                       (pixel[3] != 255 ? " (half see-through)" : "") +
                       (outside > 1 ? "; " + std::to_string(outside - 1) + " more pixels are not either" : ""));
}
}

void checkPictureColours(const std::string& filesDir, FindingReport& report)
{
    namespace fs = std::filesystem;
    const std::vector<std::uint32_t> palette = paletteColours();
    std::vector<std::string> pictures;
    std::error_code error;
    const fs::path saves = fs::path(filesDir) / "saves";
    fs::recursive_directory_iterator it(filesDir, error);
    // The saves folder is not walked into, so its screenshots are skipped. An entry that cannot be
    // read sets the error code and ends the walk instead of throwing.
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        if (it->is_directory() && it->path() == saves) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".png")
            pictures.push_back(it->path().generic_string());
    }
    std::sort(pictures.begin(), pictures.end());
    for (const std::string& path : pictures)
        checkPicture(path, palette, report);
}
