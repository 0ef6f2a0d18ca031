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
};
