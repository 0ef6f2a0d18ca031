// PngReader: a picture file of any content, decoded whole (readRgba) and in
// strips of rows of several heights (readStrips), as the room picture is put on
// the graphics card a strip at a time.
//
// What it proves: the reader ends on any input and never reads outside the
// bytes it holds. Whole and in strips it takes the same files and gives the
// same pixels: the size once, before any strip; strips top to bottom, each
// starting where the one before ended, none taller than asked (one row at the
// least), together the whole picture; a file refused in strips may have handed
// over some rows first, but never more than the picture holds.
#include "fuzz_support.hpp"

#include "base/png_reader.hpp"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::QuietWorkFolder folder;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    sf::Vector2u wholeSize;
    std::vector<sf::Uint8> whole;
    const bool read = PngReader::readRgba(bytes, wholeSize, whole);
    if (whole.size() != std::size_t(wholeSize.x) * wholeSize.y * 4)
        std::abort();
    for (const std::size_t stripBytes : {std::size_t(0), std::size_t(4 * 7), std::size_t(1) << 20}) {
        int begins = 0;
        sf::Vector2u stripSize;
        unsigned nextRow = 0;
        std::vector<sf::Uint8> gathered;
        const bool stripped = PngReader::readStrips(
            bytes, stripBytes,
            [&](sf::Vector2u given) {
                ++begins;
                stripSize = given;
            },
            [&](unsigned firstRow, unsigned rows, const sf::Uint8* pixels) {
                const std::size_t rowBytes = std::size_t(stripSize.x) * 4;
                const std::size_t tallest = stripBytes / rowBytes > 0 ? stripBytes / rowBytes : 1;
                if (begins != 1 || firstRow != nextRow || rows == 0 || rows > tallest ||
                    firstRow + rows > stripSize.y)
                    std::abort();
                nextRow = firstRow + rows;
                gathered.insert(gathered.end(), pixels, pixels + rowBytes * rows);
            });
        if (stripped != read || begins > 1)
            std::abort();
        if (read && (stripSize != wholeSize || nextRow != wholeSize.y || gathered != whole))
            std::abort();
    }
    return 0;
}
