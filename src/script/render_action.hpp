#pragma once
#include "script/action.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <vector>

// A picture from the room folder standing on each cell that carries the
// action ('i'): its bottom-left corner on the cell's bottom-left corner, drawn
// at the room's scale, so a tall picture reaches over the cells above. Line 2
// beginning with 'b' draws it behind the player, anything else in front.
//
// A frame costs what the view shows, whatever the size of the room: the
// sprites are filed in a grid of blocks of cells, reposition() places only
// those around the view, and drawing takes only those that reach into the
// target's visible area and draws them in one batch, in sprite order, exactly
// as the sprites one by one would be drawn.
class RenderAction final : public Action {
public:
    explicit RenderAction(std::vector<std::string> recordLines);

    void drawFront(sf::RenderTarget& target, sf::RenderStates states) const override;
    void drawBack(sf::RenderTarget& target, sf::RenderStates states) const override;
    // The picture is loaded at the first cell, so a code no cell carries loads nothing.
    void addCell(int column, int row) override;
    // Follows the room's camera. The sprites around the view take their places
    // on screen; those far outside it keep their old ones, as nobody sees them.
    void reposition() override;

    sf::Texture texture;
    std::vector<sf::Sprite> sprites;
    std::vector<sf::Vector2f> anchors;  // per sprite: the bottom-left corner of its cell, in cells
    bool loaded = false;
    bool behind = false;

private:
    // The sprites filed by the block of cells they stand on, so that those in a
    // rectangle of cells are found without looking at the others.
    class SpriteGrid {
    public:
        void build(const std::vector<sf::Vector2f>& anchors);
        bool builtFor(std::size_t spriteCount) const { return built && count == spriteCount; }
        // The sprites whose anchor lies in the given cell ranges (inclusive), in sprite order.
        void find(int firstColumn, int lastColumn, int firstRow, int lastRow, std::vector<std::uint32_t>& found) const;

    private:
        int blockSize = 8;   // cells along each side of a block
        bool built = false;
        std::size_t count = 0;
        int firstBlockColumn = 0;
        int firstBlockRow = 0;
        int blockColumns = 0;
        int blockRows = 0;
        std::vector<std::uint32_t> blockStart;  // per block: where its sprites start in `members`
        std::vector<std::uint32_t> members;     // sprite numbers, block after block, each block in sprite order
    };

    // The sprites that reach into the rectangle of the scene (design units),
    // with the camera at `origin`, in sprite order.
    void spritesShowingIn(const sf::FloatRect& area, sf::Vector2f origin, std::vector<std::uint32_t>& found) const;
    sf::Vector2f placeOnScreen(std::size_t sprite, sf::Vector2f origin) const;
    void drawSprites(sf::RenderTarget& target, sf::RenderStates states) const;

    sf::Vector2f camera;     // the camera origin of the latest reposition()
    bool placed = false;     // false until the first reposition(): every sprite still stands at (0, 0)
    mutable SpriteGrid grid;                     // built on first use, after the cells are known
    mutable std::vector<std::uint32_t> showing;  // scratch of a frame, kept to spare allocations
    mutable std::vector<sf::Vertex> batch;
};
