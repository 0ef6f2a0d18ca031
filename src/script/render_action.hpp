#pragma once
#include "script/action.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>
#include <vector>

// A picture from the room folder standing on each cell that carries the
// action ('i'): its bottom-left corner on the cell's bottom-left corner, drawn
// at the room's scale, so a tall picture reaches over the cells above. Line 2
// beginning with 'b' draws it behind the player, anything else in front.
class RenderAction final : public Action {
public:
    explicit RenderAction(std::vector<std::string> recordLines);

    void drawFront(sf::RenderTarget& target, sf::RenderStates states) const override;
    void drawBack(sf::RenderTarget& target, sf::RenderStates states) const override;
    // The picture is loaded at the first cell, so a code no cell carries loads nothing.
    void addCell(int column, int row) override;
    void reposition() override;

    sf::Texture texture;
    std::vector<sf::Sprite> sprites;
    std::vector<sf::Vector2f> anchors;  // per sprite: the bottom-left corner of its cell, in cells
    bool loaded = false;
    bool behind = false;

private:
    void drawSprites(sf::RenderTarget& target, sf::RenderStates states) const;
};
