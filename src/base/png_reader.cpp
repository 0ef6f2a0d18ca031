#include "base/png_reader.hpp"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace {
// The largest side taken: the graphics card shows no larger texture anyway.
constexpr png_uint_32 largestSide = 16384;

struct Source {
    const std::string* bytes;
    std::size_t next;
};

void readFromMemory(png_structp png, png_bytep into, png_size_t count)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->bytes->size() - source->next)
        png_error(png, "the file ends too soon");
    std::memcpy(into, source->bytes->data() + source->next, count);
    source->next += count;
}

// libpng reports a failure through the first hook, which must not return (or
// libpng prints the failure itself): the game throws nothing, so the reader
// leaves with libpng's own longjmp, quietly. Warnings are not the player's either.
[[noreturn]] void stopReading(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void hearNothing(png_structp, png_const_charp) {}

bool plainKind(png_structp png, png_infop info)
{
    const int depth = png_get_bit_depth(png, info);
    const int colour = png_get_color_type(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return false;
    if (png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_sRGB | PNG_INFO_iCCP | PNG_INFO_cHRM | PNG_INFO_sBIT))
        return false;
    if (colour == PNG_COLOR_TYPE_PALETTE)
        return depth <= 8;
    return depth == 8 && (colour == PNG_COLOR_TYPE_RGB || colour == PNG_COLOR_TYPE_RGB_ALPHA);
}

// Where the decoded rows go: the strip buffer (owned by the caller, so that no
// object with a destructor lives across the setjmp below) and the caller's hooks.
struct Target {
    std::size_t stripBytes;
    const PngReader::Begin* begin;
    const PngReader::Strip* strip;
    std::vector<sf::Uint8>* buffer;
};

// Reads the picture strip by strip into the target; false on any fault or kind
// not taken. Kept apart from the public functions so no object with a
// destructor lives across the setjmp.
bool decode(png_structp png, png_infop info, const Target& target)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > largestSide || height > largestSide || !plainKind(png, info))
        return false;
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    // An opaque picture gets its alpha bytes here, as the graphics library gives it.
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != rowBytes)
        return false;
    const png_uint_32 stripRows =
        static_cast<png_uint_32>(std::clamp<std::size_t>(target.stripBytes / rowBytes, 1, height));
    (*target.begin)(sf::Vector2u(width, height));
    target.buffer->resize(rowBytes * stripRows);
    for (png_uint_32 first = 0; first < height; first += stripRows) {
        const png_uint_32 rows = std::min(stripRows, height - first);
        for (png_uint_32 y = 0; y < rows; ++y)
            png_read_row(png, target.buffer->data() + rowBytes * y, nullptr);
        (*target.strip)(first, rows, target.buffer->data());
    }
    png_read_end(png, nullptr);
    return true;
}

bool readInto(const std::string& bytes, const Target& target)
{
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopReading, hearNothing);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Source source{&bytes, 0};
    png_set_read_fn(png, &source, readFromMemory);
    const bool read = decode(png, info, target);
    png_destroy_read_struct(&png, &info, nullptr);
    return read;
}
}

bool PngReader::readRgba(const std::string& bytes, sf::Vector2u& size, std::vector<sf::Uint8>& pixels)
{
    size = sf::Vector2u();
    pixels.clear();
    // One strip as tall as the picture: the rows are decoded straight into `pixels`.
    const Begin begin = [&size](sf::Vector2u read) { size = read; };
    const Strip strip = [](unsigned, unsigned, const sf::Uint8*) {};
    const Target target{static_cast<std::size_t>(largestSide) * largestSide * 4, &begin, &strip, &pixels};
    if (readInto(bytes, target))
        return true;
    size = sf::Vector2u();
    pixels.clear();
    return false;
}

bool PngReader::readStrips(const std::string& bytes, std::size_t stripBytes, const Begin& begin, const Strip& strip)
{
    std::vector<sf::Uint8> buffer;
    return readInto(bytes, {stripBytes, &begin, &strip, &buffer});
}
