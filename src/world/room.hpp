#pragma once
#include "core/texture_slot.hpp"
#include "world/two_state_game_element.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace sf { class Image; }

class Action;
class ComposedRoomPicture;
class Player;

// What every cell that carries one code is like: its collision shape (the
// number of a CellShape, world/cell_shape.hpp, or any other number, which
// blocks nothing) and the actions that live on it, in file order.
struct CellType {
    int shape = 0;
    std::vector<std::unique_ptr<Action>> actions;
};

// One place of the world: a picture, a grid of cells over it with a collision
// shape per cell, and the actions that live on the cells. Read from the room
// folder "files/rooms/<id>/" (format.txt and image.png) and destroyed with the
// walking scene that entered it.
//
// A room never reads or writes outside `cells` and `cellTypes`: every code in
// `cells` has an entry in `cellTypes`. A format.txt that is missing or cannot
// give a size yields a 1 x 1 solid room, so the player stands still and the
// game goes on; other faults keep what was read. Each fault is reported with
// the file and line.
class Room final : public TwoStateGameElement {
public:
    // The room's measures: a cell is 64 design units (the 800 x 600 view) and
    // 16 pixels of the room picture, which is drawn at 4 units a pixel.
    static constexpr float cellUnits = 64.f;
    static constexpr int pixelsPerCell = 16;
    static constexpr float pictureScale = cellUnits / pixelsPerCell;

    // Builds the room from its folder.
    explicit Room(const std::string& roomId);
    // Builds the room from a format text without a picture (tests and tools);
    // `origin` names the text in reports. Nothing of it touches graphics: no
    // texture is made, neither for the room nor for its picture actions, until
    // prepareActions() places them.
    Room(const std::string& roomId, std::istream& format, const std::string& origin);
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
    ~Room();

    // May the point (x, y), in cells, be occupied.
    bool isWalkable(float x, float y) const;
    // The part of the move from the old to the new point that the cell shapes
    // allow, as a displacement to add to the old point.
    sf::Vector2f clipMove(float oldX, float oldY, float newX, float newY) const;
    // Binds every action to this room and the player and runs their set-up,
    // then composes the still pictures onto the room picture (see
    // ComposedRoomPicture) when the picture is opaque.
    void prepareActions(Player* player);
    // True while prepareActions() hands every cell to the actions it carries,
    // row by row: an action may then take its cells to be all the cells of its
    // code, and read them off `cells` rather than keep them.
    bool handingEveryCell() const { return handingCells; }
    // The room point shown at the top-left corner of the view, in cells.
    sf::Vector2f cameraOrigin() const;
    // Moves the room picture and every action to the camera of the current focus.
    void placeCamera();
    // Does a frame drawn on `target` with `transform` show the composed picture
    // in place of the room picture? Only once the camera is placed (before,
    // every render picture stands at the top-left corner), while the picture is
    // opaque, and when no edge of the room picture's pixels lies near the
    // centre of a pixel of the target: there the renderer's rounding picks the
    // pixel on either side, and one sprite over the whole room may round
    // otherwise than the small sprites of the pictures did (the frame then
    // draws every picture, as when none is composed).
    bool showsComposedPicture(const sf::RenderTarget& target, const sf::Transform& transform) const;
    // Does an edge between two pixels of the room picture, drawn with
    // `transform`, fall within 1/128 of a pixel of the centre of a pixel of the
    // target, along either axis? Also true when that cannot be told (a turned
    // or flattened transform).
    bool pixelEdgeNearPixelCentre(const sf::RenderTarget& target, const sf::Transform& transform) const;
    // Keeps the front pictures out of the composed picture where `area` (the
    // scene's units: where the player is drawn) lies, so they are drawn over it.
    void keepClearOf(const sf::FloatRect& area);
    // The composed picture, or null when the room has none.
    const ComposedRoomPicture* composedPicture() const { return composed.get(); }

    // The actions' front layer, then their hints over it.
    void drawFront(sf::RenderTarget& target, sf::RenderStates states) const override;
    void drawBack(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float dt) override;

    // Visits every action: the cell types in code order, within each its actions in list order.
    template <class Visit>
    void forEachAction(Visit&& visit)
    {
        for (CellType& type : cellTypes)
            for (const std::unique_ptr<Action>& action : type.actions)
                visit(*action);
    }
    template <class Visit>
    void forEachAction(Visit&& visit) const
    {
        for (const CellType& type : cellTypes)
            for (const std::unique_ptr<Action>& action : type.actions)
                visit(static_cast<const Action&>(*action));
    }

    // Does the room picture, drawn with `transform`, cover all that `target`
    // shows with pixels that hide everything beneath? Then nothing needs to be
    // cleared or drawn under it.
    bool pictureCovers(const sf::RenderTarget& target, const sf::Transform& transform) const;

    // The shape of cell (column, row); outside the grid a cell is solid.
    int shapeAt(int column, int row) const;

    std::string folder;
    std::string id;
    int width = 0;
    int height = 0;
    // A cell's code: codes stop at 65535, so a large room's grid takes two bytes a cell.
    using CellCode = std::uint16_t;
    std::vector<CellCode> cells;
    std::vector<CellType> cellTypes;
    TextureSlot picture;   // made by the constructor that reads the room folder
    sf::Sprite pictureSprite;
    bool pictureOpaque = false;   // every pixel of the picture hides what lies beneath it
    float focusX = 0.f;
    float focusY = 0.f;
    // Off, every picture is drawn in every frame as if none were composed (to compare the two).
    bool useComposedPicture = true;

private:
    bool handingCells = false;

    void readFormat(std::istream& format, const std::string& origin);
    void readFormat(std::string format, const std::string& origin);
    void becomeSolid();
    void loadPicture();

    std::unique_ptr<ComposedRoomPicture> composed;
    mutable bool composedBroken = false;   // a tile of it could not be made
    bool cameraPlaced = false;
};
