#pragma once
#include "world/rectangle_index.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace sf {
class RenderTarget;
class RenderTexture;
class Sprite;
class Texture;
}
class Action;
class RenderAction;
class Room;

// The room picture with the room's still pictures already drawn on it, once: a
// frame then draws this one picture where the room picture stood, and the
// render actions draw only the pictures left out of it.
// The frame shows the very pixels of drawing every picture in turn, because a
// picture is composed only when
//   - it is still (no strip of frames), on a cell of its own action, not in a
//     branch (those change with the game's variables),
//   - it lies wholly on the room picture (the composed picture is the room
//     picture's size; a picture reaching past it is drawn as before), and
//   - no picture drawn live before it overlaps it (drawn later in the game's
//     order, a live picture would otherwise cover a picture meant to cover it),
// and pictures are composed in the game's order (back layer, then front; by
// action, then by cell) with the game's blending, pixel for pixel, since both
// lie on the room picture's grid (Room::showsComposedPicture leaves to the
// pictures the frames where the renderer's rounding could tell the two apart).
// A front picture drawn under the player would be wrong, so the front pictures
// where the player stands are taken out of the composed picture again
// (keepClearOf), with the front pictures that must cover them, and drawn by
// their actions after the player.
//
// The composed picture is kept in tiles of 256 x 256 pixels of the room
// picture, each composed when a frame first shows it and reused for another
// part once 24 are kept and it was not shown in the latest two frames:
// entering a room only sorts its pictures, and the memory it adds stays a few
// megabytes, whatever the size of the room picture.
class ComposedRoomPicture final {
public:
    ComposedRoomPicture();
    ~ComposedRoomPicture();
    ComposedRoomPicture(const ComposedRoomPicture&) = delete;
    ComposedRoomPicture& operator=(const ComposedRoomPicture&) = delete;

    // Decides which still pictures of the room's actions (their cells placed)
    // are composed and tells each action. False, with nothing kept and every
    // action drawing all its pictures, when no picture can be composed.
    bool compose(Room& room);
    // Draws the composed picture where `roomSprite` (the room picture's sprite)
    // stands, as it would be drawn with `states`: the tiles `target` shows,
    // composed now if they are not yet. False, with nothing drawn, when a tile
    // cannot be made.
    bool draw(sf::RenderTarget& target, const sf::RenderStates& states, const sf::Sprite& roomSprite);
    // Hands back to their actions the composed front pictures that meet `area`
    // (room picture pixels: where the player is drawn), and every composed front
    // picture drawn after one of them that overlaps it, and puts those handed
    // back earlier and no longer needed into the composed picture again.
    void keepClearOf(const sf::FloatRect& area);

    std::size_t composedCount() const { return pieces.size(); }
    std::size_t handedBackCount() const { return lent.size(); }
    // Tiles composed and kept now.
    std::size_t tileCount() const;

private:
    struct Piece {
        RenderAction* action = nullptr;
        sf::Vector2f anchor;   // of the cell the picture stands on
    };
    static bool inFront(const Piece& piece);

    struct Tile {
        std::unique_ptr<sf::RenderTexture> canvas;
        int column = -1;   // where it lies among the tiles; -1 while it holds none
        int row = -1;
        long lastShown = 0;
    };
    static constexpr int tileSide = 256;   // room picture pixels along a tile
    static constexpr std::size_t tilesKept = 24;   // tiles kept beyond those shown in the latest frames

    sf::IntRect tileArea(int column, int row) const;
    // The tile at (column, row), composed; null when it cannot be made.
    Tile* tileFor(int column, int row);
    // Redraws `region` of the tile: the room picture, then every composed
    // picture not handed back, in order, cut to the region.
    void paint(Tile& tile, const sf::IntRect& region);
    // Redraws `region` in every tile kept.
    void paint(const sf::IntRect& region);

    const sf::Texture* roomPicture = nullptr;
    sf::Vector2u pictureSize;
    int tileColumns = 0;
    int tileRows = 0;
    std::vector<Tile> tiles;        // the pool, kept and reused
    std::vector<int> tileAt;        // per tile of the picture: its place in the pool, or -1
    long frameNumber = 0;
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
