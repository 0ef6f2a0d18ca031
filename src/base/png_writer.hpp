#pragma once
#include <SFML/Graphics/Image.hpp>

#include <string>

// Encodes a picture as a PNG with libpng, at zlib's fastest level: a save's
// thumbnail is encoded in a fraction of the time the graphics library's own
// writer takes, and reads back to the same pixels. A picture without any
// see-through pixel is encoded without its alpha channel (a quarter less to
// compress); a reader gives it back fully opaque, as it was. The bytes stay in
// memory: whoever keeps them decides how they reach the disk.
class PngWriter {
public:
    // The whole PNG file in `bytes`; false (and `bytes` empty) for an empty picture
    // or when libpng gives up.
    static bool encode(const sf::Image& picture, std::string& bytes);
};
