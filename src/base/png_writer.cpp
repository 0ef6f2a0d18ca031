#include "base/png_writer.hpp"

#include <png.h>

#include <vector>
#include <zlib.h>

namespace {

bool fullyOpaque(const sf::Uint8* pixels, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (pixels[i * 4 + 3] != 255)
            return false;
    return true;
}

// libpng reports a failure through this hook and then expects it not to
// return; the game throws nothing, so the writer keeps libpng's own longjmp.
void warnNothing(png_structp, png_const_charp) {}

// libpng hands over the encoded bytes piece by piece; they collect in the string.
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}
}

bool PngWriter::encode(const sf::Image& picture, std::string& bytes)
{
    bytes.clear();
    const sf::Vector2u size = picture.getSize();
    if (size.x == 0 || size.y == 0)
        return false;
    const std::size_t pixelCount = static_cast<std::size_t>(size.x) * size.y;
    const sf::Uint8* pixels = picture.getPixelsPtr();
    const bool opaque = fullyOpaque(pixels, pixelCount);

    std::vector<png_bytep> rows(size.y);
    for (unsigned y = 0; y < size.y; ++y)
        rows[y] = const_cast<png_bytep>(pixels + static_cast<std::size_t>(size.x) * 4 * y);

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
    png_set_compression_level(png, Z_BEST_SPEED);
    // The "sub" filter alone: nearly all the gain of trying every filter on a
    // picture of flat areas, for a fraction of the work.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, size.x, size.y, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // Without alpha, libpng drops the fourth byte of each pixel itself.
    if (opaque)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
