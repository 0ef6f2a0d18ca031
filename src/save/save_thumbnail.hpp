#pragma once
#include <SFML/Config.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <vector>

namespace sf {
class Drawable;
}

// The picture a save keeps of the game's world, taken on the game thread (it
// draws with OpenGL) at the moment of saving. Its drawing surface is made with
// the first picture and kept for the next ones, so a save makes no surface of
// its own.
class SaveThumbnail final {
public:
    SaveThumbnail() = default;
    SaveThumbnail(const SaveThumbnail&) = delete;
    SaveThumbnail& operator=(const SaveThumbnail&) = delete;

    // Draws `world` (none: nothing) over black and reads the thumbnailWidth x
    // thumbnailHeight RGBA pixels back into `pixels`, rows from the bottom up
    // as OpenGL gives them (PngWriter::Rows::bottomUp). A buffer already that
    // large is reused as it is. False, with `pixels` empty, when no drawing
    // surface can be made or its pixels cannot be read.
    bool take(const sf::Drawable* world, std::vector<sf::Uint8>& pixels);

private:
    sf::RenderTexture surface;
    bool made = false;
};
