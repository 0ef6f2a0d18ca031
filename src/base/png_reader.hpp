#pragma once
#include <SFML/Config.hpp>
#include <SFML/System/Vector2.hpp>

#include <functional>
#include <string>
#include <vector>

// Decodes a PNG held in memory into 8-bit RGBA pixels with libpng, row by row
// straight into the one buffer it returns: the graphics library's decoder makes
// the whole picture three times over (inflated, unfiltered, copied into its
// image), and on this game's machines a fresh page costs more than the decoding.
// Only the plain kinds the game's own pictures are written in are taken: 8-bit
// RGBA, RGB and palette pictures (palettes of 1 to 8 bits, see-through entries
// included), not interlaced, with no colour-space chunk that could ask for a
// conversion. Their pixels are exactly the graphics library's. Anything else,
// and any broken file, is refused, and the caller loads it the usual way.
class PngReader {
public:
    // Called once the header is read, with the picture's size, before any pixel.
    using Begin = std::function<void(sf::Vector2u size)>;
    // Called for each strip of rows, top to bottom: its first row, how many rows
    // it holds and their pixels (rows * size.x * 4 bytes, valid for the call only).
    using Strip = std::function<void(unsigned firstRow, unsigned rows, const sf::Uint8* pixels)>;

    // True with `size` and `pixels` (size.x * size.y * 4 bytes) set; false with
    // both left empty. Nothing is reported.
    static bool readRgba(const std::string& bytes, sf::Vector2u& size, std::vector<sf::Uint8>& pixels);

    // The same pixels handed over a strip at a time, so a large picture never
    // stands whole in memory: each strip holds at most `stripBytes` (and at least
    // one row). `begin` is called only for a kind the reader takes. True when the
    // whole file was read; false when it is refused, before `begin`, or found
    // broken later, possibly after some strips were handed over (the caller
    // drops them). Nothing is reported.
    static bool readStrips(const std::string& bytes, std::size_t stripBytes, const Begin& begin, const Strip& strip);
};
