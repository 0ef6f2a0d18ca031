#pragma once
#include "world/rectangle_index.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace sf {
class RenderTexture;
class Texture;
}
class Action;
class RenderAction;
class Room;

// The room picture with the room's still pictures already drawn on it, once, as
// the room is entered: a frame then draws this one picture where the room
// picture stood, and the render actions draw only the pictures left out of it.
// The frame shows the very pixels of drawing every picture in turn, because a
// picture is composed only when
//   - it is still (no strip of frames), on a cell of its own action, not in a
//     branch (those change with the game's variables),
//   - it lies wholly on the room picture (the canvas is the room picture's
//     size; a picture reaching past it is drawn as before), and
//   - no picture drawn live before it overlaps it (drawn later in the game's
//     order, a live picture would otherwise cover a picture meant to cover it),
// and pictures are composed in the game's order (back layer, then front; by
// action, then by cell) with the game's blending, pixel for pixel, since both
// lie on the room picture's grid. A front picture drawn under the player would
// be wrong, so the front pictures where the player stands are taken out of the
// canvas again (keepClearOf), with the front pictures that must cover them, and
// drawn by their actions after the player.
//
// Memory: a canvas the size of the room picture (four bytes a pixel) beside the
// room picture, which stays for patching the canvas.
class ComposedRoomPicture final {
public:
    ComposedRoomPicture();
    ~ComposedRoomPicture();
    ComposedRoomPicture(const ComposedRoomPicture&) = delete;
    ComposedRoomPicture& operator=(const ComposedRoomPicture&) = delete;

    // Composes the still pictures of the room's actions (their cells placed)
    // onto a copy of its picture and tells each action which of its pictures the
    // canvas shows. False, with nothing kept and every action drawing all its
    // pictures, when no picture can be composed or the canvas cannot be made.
    bool compose(Room& room);
    // The composed picture, the size of the room picture.
    const sf::Texture& texture() const;
    // Hands back to their actions the composed front pictures that meet `area`
    // (room picture pixels: where the player is drawn), and every composed front
    // picture drawn after one of them that overlaps it, and puts those handed
    // back earlier and no longer needed into the canvas again.
    void keepClearOf(const sf::FloatRect& area);

    std::size_t composedCount() const { return pieces.size(); }
    std::size_t handedBackCount() const { return lent.size(); }

private:
    struct Piece {
        RenderAction* action = nullptr;
        std::uint32_t number = 0;   // the anchor's number in its action
        bool front = false;
    };

    // Redraws `region` of the canvas: the room picture, then every composed
    // picture not handed back, in order, cut to the region.
    void paint(const sf::IntRect& region);

    const sf::Texture* roomPicture = nullptr;
    std::unique_ptr<sf::RenderTexture> canvas;
    std::vector<Piece> pieces;   // in the game's drawing order
    RectangleIndex places;       // piece i covers places.rectangle(i)
    std::vector<std::uint8_t> isLent;   // per piece
    std::vector<std::uint32_t> lent;    // the pieces handed back, increasing
    // Scratch of a frame, kept to spare allocations.
    std::vector<std::uint32_t> found;
    std::vector<std::uint32_t> wanted;
    std::vector<std::uint8_t> isWanted;   // per piece, all 0 between calls
    std::vector<std::uint32_t> changed;
    std::vector<sf::Vertex> batch;
};
