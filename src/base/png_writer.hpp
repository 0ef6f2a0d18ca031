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

    // The order of the rows of raw pixels: from the top, as a picture is held,
    // or from the bottom, as OpenGL reads a drawing surface back.
    enum class Rows { topDown, bottomUp };
    // The same for `size.x` x `size.y` raw RGBA pixels whose rows come in `order`.
    // `bytes` keeps its storage: a caller that encodes picture after picture into
    // the same string makes it once.
    static bool encode(const sf::Uint8* pixels, sf::Vector2u size, Rows order, std::string& bytes);

    // The same picture as a palette PNG (1 to 8 bits an entry, see-through
    // entries kept, zlib's best level), for a picture of at most 256 colours:
    // it reads back to the same RGBA pixels and decodes with a fraction of the
    // memory an RGBA one needs. A picture of more colours is encoded as
    // encode() does.
    static bool encodePalette(const sf::Image& picture, std::string& bytes);

    // For the tools that draw the game's pictures: the same two, written to a
    // file. False when the file cannot be opened or written whole; a file left
    // half written is for the caller to remove. (A save's bytes go through the
    // save's own disk steps instead.)
    static bool write(const sf::Image& picture, const std::string& path);
    static bool writePalette(const sf::Image& picture, const std::string& path);
};
