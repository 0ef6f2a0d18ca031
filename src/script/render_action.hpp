#pragma once
#include "core/texture_slot.hpp"
#include "script/action.hpp"
#include "script/anchor_grid.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <string>
#include <vector>

// A picture from the room folder standing on each cell that carries the
// action ('i'): its bottom-left corner on the cell's bottom-left corner, drawn
// at the room's scale, so a tall picture reaches over the cells above. Line 2
// beginning with 'b' draws it behind the player, anything else in front.
// An optional line 3, "frames <count> <milliseconds>" (FramesLine), makes the
// picture a horizontal strip of <count> equal frames shown in turn, each for
// <milliseconds>; every cell shows the same frame at the same time.
//
// A frame costs what the view shows, whatever the size of the room: the
// action's anchors (one per cell) come from an AnchorGrid, which derives them
// from the room's cells rather than keeping them, and drawing
// builds the corners of just the pictures that reach into the target's visible
// area and draws them in one batch, in cell order, exactly as one sprite per
// cell would be drawn.
//
// As it is entered, the room may choose still pictures to compose onto its own
// picture (world/composed_room_picture.hpp): in the frames that show that
// picture, the action draws only the pictures left out of it, and those the
// room hands back for the frame, still in cell order (those in view are found
// as before and the composed ones left out: a mark per cell of the part of the
// room the composed pictures stand on, no second grid).
class RenderAction final : public Action {
public:
    explicit RenderAction(std::vector<std::string> recordLines);

    void drawFront(sf::RenderTarget& target, sf::RenderStates states) const override;
    void drawBack(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float dt) override;
    // The picture is loaded at the first cell, so a code no cell carries loads nothing.
    void addCell(int column, int row) override;
    void afterCells() override;
    // Follows the room's camera.
    void reposition() override;

    // The part of the picture shown now: the whole picture, or the current frame of a strip.
    sf::IntRect frameRect() const;
    // Where the picture of the cell with this anchor stands on screen for the latest camera (design units).
    sf::Vector2f placeOnScreen(sf::Vector2f anchor) const;
    // The cells the picture stands on, each as its anchor (the bottom-left corner
    // of the cell, in cells), in cell order: how many, and all of them.
    std::size_t anchorCount() const { return grid.count(); }
    std::vector<sf::Vector2f> anchorList() const;
    // The anchors whose coordinates, rounded down, lie in the given column and
    // row ranges (inclusive), in cell order.
    void anchorsIn(int firstColumn, int lastColumn, int firstRow, int lastRow, std::vector<sf::Vector2f>& found) const;
    // The anchors whose pictures the room's composed picture shows, each once,
    // all on the room picture (so the cells they mark stay few).
    void leaveToRoomPicture(const std::vector<sf::Vector2f>& composedAnchors);
    // How many of the pictures the action draws itself while the room shows its composed picture.
    std::size_t ownPictureCount() const { return grid.count() - composedCount; }
    // Composed pictures the room hands back for this frame: they cover the
    // player, so the action draws them after it. Taking back hands back none.
    void handBack(sf::Vector2f anchor);
    void takeBackHanded();

    TextureSlot texture;   // made at the first cell
    bool loaded = false;
    bool opaque = false;   // no pixel of the picture lets anything through: drawn without blending
    bool behind = false;
    // The strip's frames and how long each shows; 1 frame for a still picture.
    int frameCount = 1;
    int frameMilliseconds = 0;
    int frame = 0;   // the frame shown now

private:
    void readFrames();
    // The pictures that reach into the rectangle of the scene (design units),
    // with the camera at `origin`, in cell order.
    void picturesShowingIn(const sf::FloatRect& area, sf::Vector2f origin, std::vector<sf::Vector2f>& found) const;
    // Leaves out of `found` the pictures the room's composed picture shows, but those handed back.
    void leaveOutComposed(std::vector<sf::Vector2f>& found) const;
    bool roomShowsComposed(const sf::RenderTarget& target, const sf::Transform& transform) const;
    // What the composed picture does with the picture on `anchor`'s cell (one of the marks below).
    std::uint8_t composedMark(sf::Vector2f anchor) const;
    // Where `anchor`'s cell lies in composedMarks; composedMarks.size() outside them.
    std::size_t markIndex(sf::Vector2f anchor) const;
    void drawPictures(sf::RenderTarget& target, sf::RenderStates states) const;

    std::string framesProblem;   // what is wrong with line 3, reported with the picture's path
    float frameClock = 0.f;  // seconds into the current round of the strip
    sf::Vector2f camera;     // the camera origin of the latest reposition()
    bool placed = false;     // false until the first reposition(): every picture still stands at (0, 0)
    bool anchorsStarted = false;   // the first cell has said where the anchors come from
    AnchorGrid grid;   // the anchors: derived from the room's cells that carry the picture's code
    mutable std::vector<sf::Vector2f> showing;   // scratch of a frame, kept to spare allocations
    mutable std::vector<sf::Vertex> batch;
    // Per cell of the smallest rectangle of cells holding the composed
    // pictures' anchors (row by row): drawnHere, composedHere or handedBackHere.
    static constexpr std::uint8_t drawnHere = 0;
    static constexpr std::uint8_t composedHere = 1;
    static constexpr std::uint8_t handedBackHere = 2;
    std::vector<std::uint8_t> composedMarks;
    int marksLeft = 0;
    int marksTop = 0;
    int marksColumns = 0;
    int marksRows = 0;
    std::size_t composedCount = 0;
    std::vector<sf::Vector2f> handedBack;   // the anchors marked handedBackHere
};
