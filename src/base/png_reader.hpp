#pragma once
#include <SFML/Config.hpp>
#include <SFML/System/Vector2.hpp>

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
    // True with `size` and `pixels` (size.x * size.y * 4 bytes) set; false with
    // both left empty. Nothing is reported.
    static bool readRgba(const std::string& bytes, sf::Vector2u& size, std::vector<sf::Uint8>& pixels);
};
