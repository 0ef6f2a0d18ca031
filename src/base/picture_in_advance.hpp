#pragma once
#include <SFML/Config.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>
#include <thread>
#include <vector>

namespace sf { class Texture; }

// A picture decoded on a thread of its own while the game goes on with other
// work (at start-up: while the window and the graphics context are made), so it
// is ready when the first screen needs it. The thread only reads and decodes,
// quietly; putting the pixels on the graphics card, and any report about the
// file, stay on the thread that asks for the picture.
class PictureInAdvance final {
public:
    explicit PictureInAdvance(std::string path);
    ~PictureInAdvance();
    PictureInAdvance(const PictureInAdvance&) = delete;
    PictureInAdvance& operator=(const PictureInAdvance&) = delete;

    const std::string& path() const { return file; }
    // Waits for the decoding and puts the picture on `texture`. When the thread
    // could not read or decode the file, or a second time, it loads the file
    // the usual way (AssetFiles::loadTexture, which reports a fault with the
    // path). Either way the texture holds the same pixels.
    bool loadInto(sf::Texture& texture);

private:
    void decode();

    std::string file;
    sf::Vector2u size;
    std::vector<sf::Uint8> pixels;
    bool decoded = false;
    std::thread worker;
};
