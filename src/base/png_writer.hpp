#pragma once
#include <SFML/Graphics/Image.hpp>

#include <string>

// Writes a picture as a PNG file with libpng, at zlib's fastest level: a save's
// thumbnail is written in a fraction of the time the graphics library's own
// writer takes, and reads back to the same pixels. A picture without any
// see-through pixel is written without its alpha channel (a quarter less to
// compress); a reader gives it back fully opaque, as it was.
class PngWriter {
public:
    // False when the file cannot be opened or written whole; a file left half
    // written is for the caller to remove.
    static bool write(const sf::Image& picture, const std::string& path);

    // The same picture as a palette PNG (1 to 8 bits an entry, see-through
    // entries kept, zlib's best level), for a picture of at most 256 colours:
    // it reads back to the same RGBA pixels and decodes with a fraction of the
    // memory an RGBA one needs. A picture of more colours is written as write()
    // writes it.
    static bool writePalette(const sf::Image& picture, const std::string& path);
};
