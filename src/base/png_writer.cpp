#include "base/png_writer.hpp"

#include "base/pixel_opacity.hpp"

#include <png.h>

#include <cstdio>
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
}

bool PngWriter::write(const sf::Image& picture, const std::string& path)
{
    const sf::Vector2u size = picture.getSize();
    if (size.x == 0 || size.y == 0)
        return false;
    const std::size_t pixelCount = static_cast<std::size_t>(size.x) * size.y;
    const sf::Uint8* pixels = picture.getPixelsPtr();
    const bool opaque = PixelOpacity::allOpaque(pixels, pixelCount);

    std::vector<png_bytep> rows(size.y);
    for (unsigned y = 0; y < size.y; ++y)
        rows[y] = const_cast<png_bytep>(pixels + static_cast<std::size_t>(size.x) * 4 * y);

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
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
        return false;
    }
    png_init_io(png, file.get());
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
    std::FILE* written = file.release();
    return std::fflush(written) == 0 && std::fclose(written) == 0;
}
