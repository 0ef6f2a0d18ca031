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
// action keeps only each cell's anchor, filed in an AnchorGrid, and drawing
// builds the corners of just the pictures that reach into the target's visible
// area and draws them in one batch, in cell order, exactly as one sprite per
// cell would be drawn.
//
// As it is entered, the room may choose still pictures to compose onto its own
// picture (world/composed_room_picture.hpp): in the frames that show that
// picture, the action draws only the pictures left out of it, and those the
// room hands back for the frame, still in cell order (those in view are found
// as before and the composed ones left out: a flag per cell, no second grid).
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
    // Where the picture of cell `index` stands on screen for the latest camera (design units).
    sf::Vector2f placeOnScreen(std::size_t index) const;
    // The anchors (in increasing order) whose pictures the room's composed picture shows.
    void leaveToRoomPicture(const std::vector<std::uint32_t>& numbers);
    // How many of the pictures the action draws itself while the room shows its composed picture.
    std::size_t ownPictureCount() const { return anchors.size() - composedCount; }

    TextureSlot texture;   // made at the first cell
    std::vector<sf::Vector2f> anchors;  // per cell: the bottom-left corner of the cell, in cells
    bool loaded = false;
    bool opaque = false;   // no pixel of the picture lets anything through: drawn without blending
    bool behind = false;
    // The strip's frames and how long each shows; 1 frame for a still picture.
    int frameCount = 1;
    int frameMilliseconds = 0;
    int frame = 0;   // the frame shown now
    // Composed pictures the room hands back for this frame (in increasing order):
    // they cover the player, so they are drawn after it.
    std::vector<std::uint32_t> lentBack;

private:
    void readFrames();
    // The pictures that reach into the rectangle of the scene (design units),
    // with the camera at `origin`, in cell order.
    void picturesShowingIn(const sf::FloatRect& area, sf::Vector2f origin, std::vector<std::uint32_t>& found) const;
    // Leaves out of `found` the pictures the room's composed picture shows, but those handed back.
    void leaveOutComposed(std::vector<std::uint32_t>& found) const;
    bool roomShowsComposed(const sf::RenderTarget& target, const sf::Transform& transform) const;
    void drawPictures(sf::RenderTarget& target, sf::RenderStates states) const;

    std::string framesProblem;   // what is wrong with line 3, reported with the picture's path
    float frameClock = 0.f;  // seconds into the current round of the strip
    sf::Vector2f camera;     // the camera origin of the latest reposition()
    bool placed = false;     // false until the first reposition(): every picture still stands at (0, 0)
    mutable AnchorGrid grid;                     // built on first use, after the cells are known
    mutable std::vector<std::uint32_t> showing;  // scratch of a frame, kept to spare allocations
    mutable std::vector<sf::Vertex> batch;
    // Per anchor, 1 when the room's composed picture shows it; empty when it shows none.
    std::vector<std::uint8_t> inRoomPicture;
    std::size_t composedCount = 0;
};
