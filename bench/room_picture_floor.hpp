#pragma once
#include <string>

namespace sf { class Texture; }

// The picture's part of the floor of a room entry: the least work that puts the
// room picture on the graphics card. The PNG's bytes read whole, decoded by the
// game's own libpng reader (PngReader) into one buffer, and a texture made from
// that buffer (create, then one update). With the integer scan of format.txt
// beside it, that is what no room entry can skip.
class RoomPictureFloor {
public:
    explicit RoomPictureFloor(std::string picturePath);

    // Makes `texture` from the picture; false when the picture cannot be read.
    bool makeTexture(sf::Texture& texture) const;
    // One entry's worth: the texture made and let go, as the scene it stands for.
    void run() const;
    // Does `shown` hold exactly the floor's pixels (the game's room picture checked
    // against the floor before timing)?
    bool samePixels(const sf::Texture& shown) const;

private:
    std::string path;
};
