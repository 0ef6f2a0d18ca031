#pragma once
#include "core/texture_slot.hpp"
#include "script/action.hpp"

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
// An optional line 3, "frames <count> <milliseconds>", makes the picture a
// horizontal strip of <count> equal frames shown in turn, each for
// <milliseconds>; every cell shows the same frame at the same time.
//
// A frame costs what the view shows, whatever the size of the room: the
// action keeps only each cell's anchor, filed in a grid of blocks of cells,
// and drawing builds the corners of just the pictures that reach into the
// target's visible area and draws them in one batch, in cell order, exactly as
// one sprite per cell would be drawn.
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

    // Reads a line 3 "frames <count> <milliseconds>": true when it is one and
    // can be shown (count 1..4096, 1..3600000 ms); false with `problem` saying
    // what is wrong, or with `problem` empty when the line speaks of no frames.
    static bool readFramesLine(const std::string& line, int& count, int& milliseconds, std::string& problem);

    // The part of the picture shown now: the whole picture, or the current frame of a strip.
    sf::IntRect frameRect() const;
    // Where the picture of cell `index` stands on screen for the latest camera (design units).
    sf::Vector2f placeOnScreen(std::size_t index) const;

    TextureSlot texture;   // made at the first cell
    std::vector<sf::Vector2f> anchors;  // per cell: the bottom-left corner of the cell, in cells
    bool loaded = false;
    bool opaque = false;   // no pixel of the picture lets anything through: drawn without blending
    bool behind = false;
    // The strip's frames and how long each shows; 1 frame for a still picture.
    int frameCount = 1;
    int frameMilliseconds = 0;
    int frame = 0;   // the frame shown now

private:
    // The anchors filed by the block of cells they stand on, so that those in a
    // rectangle of cells are found without looking at the others.
    class AnchorGrid {
    public:
        void build(const std::vector<sf::Vector2f>& anchors);
        bool builtFor(std::size_t anchorCount) const { return built && count == anchorCount; }
        // The anchors that lie in the given cell ranges (inclusive), in cell order.
        void find(int firstColumn, int lastColumn, int firstRow, int lastRow, std::vector<std::uint32_t>& found) const;

    private:
        int blockSize = 8;   // cells along each side of a block
        bool built = false;
        std::size_t count = 0;
        int firstBlockColumn = 0;
        int firstBlockRow = 0;
        int blockColumns = 0;
        int blockRows = 0;
        std::vector<std::uint32_t> blockStart;  // per block: where its anchors start in `members`
        std::vector<std::uint32_t> members;     // anchor numbers, block after block, each block in cell order
    };

    void readFrames();
    // The pictures that reach into the rectangle of the scene (design units),
    // with the camera at `origin`, in cell order.
    void picturesShowingIn(const sf::FloatRect& area, sf::Vector2f origin, std::vector<std::uint32_t>& found) const;
    void drawPictures(sf::RenderTarget& target, sf::RenderStates states) const;

    std::string framesProblem;   // what is wrong with line 3, reported with the picture's path
    float frameClock = 0.f;  // seconds into the current round of the strip
    sf::Vector2f camera;     // the camera origin of the latest reposition()
    bool placed = false;     // false until the first reposition(): every picture still stands at (0, 0)
    mutable AnchorGrid grid;                     // built on first use, after the cells are known
    mutable std::vector<std::uint32_t> showing;  // scratch of a frame, kept to spare allocations
    mutable std::vector<sf::Vertex> batch;
};
