#pragma once
#include "inventory/inventory_ts.hpp"
#include "scene/video_like_scene.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <vector>

// The inventory screen above the walking scene: the ten slots of currentSave
// on the left, and for the selected slot the item's description, detail lines
// and picture on the right. Z/Enter on an item opens its use menu; Escape
// closes the screen. Everything shown is read from currentSave when the screen
// opens, when the selection moves and when the use menu closes.
class InventoryScene final : public VideoLikeScene {
public:
    InventoryScene();

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float) override {}
    void onReturn() override;
    void onKeyPressed(sf::Keyboard::Key key) override;

    // Shows the description, detail lines and picture of the item in `slot`
    // (nothing for an empty slot or an item the database does not know).
    void showSlot(std::int32_t slot);

    const InventoryTS& slotList() const { return selector; }
    const sf::Text& descriptionText() const { return description; }
    const std::vector<sf::Text>& detailTexts() const { return details; }
    bool showsPicture() const { return hasPicture; }
    const sf::Sprite& pictureSprite() const { return picture; }

private:
    void fillList();

    sf::Texture backgroundTexture;
    sf::Sprite background;
    sf::Text description;
    std::vector<sf::Text> details;
    InventoryTS selector;
    bool hasPicture = false;
    sf::Sprite picture;
};
