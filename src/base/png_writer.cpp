#include "base/png_writer.hpp"

#include "base/pixel_opacity.hpp"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>
#include <zlib.h>

namespace {
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports a failure through this hook and then expects it not to
// return; the game throws nothing, so the writer keeps libpng's own longjmp.
void warnNothing(png_structp, png_const_charp) {}

// libpng hands over the encoded bytes piece by piece; they collect in the string.
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

// What one encoding writes: the header, the palette of a palette picture and
// the rows, all prepared by the caller.
struct PngLayout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 8;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int compressionLevel = Z_BEST_SPEED;
    int filters = 0;   // 0: libpng chooses
    bool dropFourthByte = false;   // RGB rows given as RGBA: libpng drops each pixel's fourth byte
    const png_color* palette = nullptr;
    int paletteSize = 0;
    const png_byte* alphas = nullptr;   // the see-through palette entries' alphas
    int alphaCount = 0;
    png_bytep* rows = nullptr;
};

// Every encoding runs libpng here. A failure inside libpng comes back through
// its longjmp to the setjmp below, so this function holds no object with a
// destructor: everything it writes from lives in the caller's frame.
bool runLibpng(const PngLayout& layout, std::string& bytes)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, warnNothing);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        bytes.clear();
        return false;
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    png_set_compression_level(png, layout.compressionLevel);
    if (layout.filters != 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, layout.filters);
    png_set_IHDR(png, info, layout.width, layout.height, layout.depth, layout.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (layout.palette)
        png_set_PLTE(png, info, layout.palette, layout.paletteSize);
    if (layout.alphaCount > 0)
        png_set_tRNS(png, info, layout.alphas, layout.alphaCount, nullptr);
    png_write_info(png, info);
    if (layout.dropFourthByte)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, layout.rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The entries of a palette picture: see-through ones first, so the tRNS chunk
// stops at the last of them; within each group by colour, so the file is the
// same on every run.
std::vector<std::uint32_t> paletteOf(const sf::Uint8* pixels, std::size_t count)
{
    std::vector<std::uint32_t> colours;
    colours.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const sf::Uint8* p = pixels + i * 4;
        colours.push_back(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]);
    }
    std::sort(colours.begin(), colours.end(), [](std::uint32_t a, std::uint32_t b) {
        const bool aOpaque = (a & 0xffu) == 0xffu;
        const bool bOpaque = (b & 0xffu) == 0xffu;
        return aOpaque != bOpaque ? bOpaque : a < b;
    });
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}

bool encodePaletteBytes(const sf::Image& image, const std::vector<std::uint32_t>& palette, std::string& bytes)
{
    const unsigned width = image.getSize().x;
    const unsigned height = image.getSize().y;
    const int depth = palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
    std::map<std::uint32_t, png_byte> indexOf;
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint32_t c = palette[i];
        indexOf[c] = static_cast<png_byte>(i);
        colours.push_back(
            {static_cast<png_byte>(c >> 24), static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8)});
        if ((c & 0xffu) != 0xffu)
            alphas.push_back(static_cast<png_byte>(c & 0xffu));
    }
    const int perByte = 8 / depth;
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>((width + perByte - 1) / perByte));
    const sf::Uint8* pixels = image.getPixelsPtr();
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const sf::Uint8* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
            const png_byte index =
                indexOf[std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]];
            const int shift = 8 - depth * (static_cast<int>(x % perByte) + 1);
            rows[y][x / perByte] = static_cast<png_byte>(rows[y][x / perByte] | index << shift);
        }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.depth = depth;
    layout.colourType = PNG_COLOR_TYPE_PALETTE;
    layout.compressionLevel = Z_BEST_COMPRESSION;
    layout.palette = colours.data();
    layout.paletteSize = static_cast<int>(colours.size());
    layout.alphas = alphas.data();
    layout.alphaCount = static_cast<int>(alphas.size());
    layout.rows = pointers.data();
    return runLibpng(layout, bytes);
}

// The bytes as a whole file; false when it cannot be opened or written whole.
bool writeFile(const std::string& bytes, const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return false;
    std::FILE* written = file.release();
    const bool flushed = std::fflush(written) == 0;
    return std::fclose(written) == 0 && flushed;
}
}

bool PngWriter::encode(const sf::Image& picture, std::string& bytes)
{
    return encode(picture.getPixelsPtr(), picture.getSize(), Rows::topDown, bytes);
}

bool PngWriter::encode(const sf::Uint8* pixels, sf::Vector2u size, Rows order, std::string& bytes)
{
    bytes.clear();
    if (size.x == 0 || size.y == 0 || !pixels)
        return false;
    const std::size_t pixelCount = static_cast<std::size_t>(size.x) * size.y;
    const bool opaque = PixelOpacity::allOpaque(pixels, pixelCount);

    std::vector<png_bytep> rows(size.y);
    for (unsigned y = 0; y < size.y; ++y) {
        const unsigned stored = order == Rows::topDown ? y : size.y - 1 - y;
        rows[y] = const_cast<png_bytep>(pixels + static_cast<std::size_t>(size.x) * 4 * stored);
    }

    PngLayout layout;
    layout.width = size.x;
    layout.height = size.y;
    layout.colourType = opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    layout.compressionLevel = Z_BEST_SPEED;
    // The "sub" filter alone: nearly all the gain of trying every filter on a
    // picture of flat areas, for a fraction of the work.
    layout.filters = PNG_FILTER_SUB;
    // Without alpha, libpng drops the fourth byte of each pixel itself.
    layout.dropFourthByte = opaque;
    layout.rows = rows.data();
    return runLibpng(layout, bytes);
}

bool PngWriter::encodePalette(const sf::Image& picture, std::string& bytes)
{
    bytes.clear();
    const sf::Vector2u size = picture.getSize();
    if (size.x == 0 || size.y == 0)
        return false;
    const std::vector<std::uint32_t> palette =
        paletteOf(picture.getPixelsPtr(), static_cast<std::size_t>(size.x) * size.y);
    if (palette.size() > 256)
        return encode(picture, bytes);
    return encodePaletteBytes(picture, palette, bytes);
}

bool PngWriter::write(const sf::Image& picture, const std::string& path)
{
    std::string bytes;
    return encode(picture, bytes) && writeFile(bytes, path);
}

bool PngWriter::writePalette(const sf::Image& picture, const std::string& path)
{
    std::string bytes;
    return encodePalette(picture, bytes) && writeFile(bytes, path);
}
