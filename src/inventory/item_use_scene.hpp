#pragma once
#include "inventory/item_use_ts.hpp"
#include "scene/video_like_scene.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <cstdint>

// A small white box with a black border, centred on the screen, listing what
// can be done with the item in one inventory slot. Choosing a line or
// pressing Escape closes it; the inventory below then shows the new state.
class ItemUseScene final : public VideoLikeScene {
public:
    // For a slot that holds an item.
    explicit ItemUseScene(std::int32_t slot);

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float) override {}
    void onKeyPressed(sf::Keyboard::Key key) override;

    const ItemUseTS& choices() const { return selector; }
    const sf::RectangleShape& boxRectangle() const { return box; }
    const sf::RectangleShape& frameRectangle() const { return frame; }

    std::int32_t slot;

private:
    sf::RectangleShape frame;
    sf::RectangleShape box;
    ItemUseTS selector;
};
