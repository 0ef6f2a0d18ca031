/*
 * Draws the inventory screen and keeps its right-hand side in step with the slot list. fillList
 * loads the slot lines from the current save into the selector and selects the first one, whose
 * onSelect calls back into showSlot. showSlot rebuilds the description, the detail lines stacked
 * below it and the scaled picture. onReturn refills the list after the use menu closes, and Escape
 * plays the closing sound and ends the screen.
 */
#include "inventory/inventory_scene.hpp"

#include "audio/sound_board.hpp"
#include "base/asset_files.hpp"
#include "scene/shared_resources.hpp"
#include "save/save_game.hpp"
#include "scene/sharp_text.hpp"
#include "state/inventory.hpp"
#include "state/item.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/String.hpp>
#include <locale>

namespace {
const sf::Vector2f listPosition(120.f, 140.f);
const sf::Vector2f descriptionPosition(400.f, 265.f);
const sf::Vector2f picturePosition(510.f, 75.f);
constexpr float pictureSide = 175.f;
constexpr float detailGap = 30.f;         // below the description
constexpr float detailLineDistance = 35.f;

void setUpInfoText(sf::Text& text)
{
    if (gameFont)
        text.setFont(*gameFont);
    text.setCharacterSize(20);
    text.setFillColor(sf::Color(0, 0, 0, 255));
    text.setLineSpacing(1.2f);
}

// Without a save in play there is no inventory to show.
Item* itemIn(std::int32_t slot)
{
    return currentSave ? itemInSlot(slot) : nullptr;
}
}

InventoryScene::InventoryScene() : selector(this)
{
    AssetFiles::loadTexture(backgroundTexture, "Files/items/menu.png");
    background.setTexture(backgroundTexture, true);
    setUpInfoText(description);
    description.setPosition(descriptionPosition);
    picture.setPosition(picturePosition);
    fillList();
}

void InventoryScene::fillList()
{
    if (currentSave)
        selector.setLines(inventoryLines());
    selector.setPosition(listPosition.x, listPosition.y);
    if (!selector.lines.empty())
        selector.onSelect(0);
}

void InventoryScene::showSlot(std::int32_t slot)
{
    const Item* item = itemIn(slot);
    details.clear();
    description.setString(item ? sf::String(item->description, std::locale()) : sf::String());
    // The bounds are read after setString so the details start below the text actually shown: a
    // description ending at y 325 puts detail 0 at 355 and detail 1 at 390.
    const sf::FloatRect bounds = description.getGlobalBounds();
    const float bottom = bounds.top + bounds.height;
    const std::vector<std::string> lines = item ? slotDetailLines(slot) : std::vector<std::string>();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        sf::Text detail;
        setUpInfoText(detail);
        detail.setString(sf::String(lines[k], std::locale()));
        detail.setPosition(descriptionPosition.x, bottom + detailGap + detailLineDistance * static_cast<float>(k));
        details.push_back(detail);
    }
    // Items read by the game always have a texture (empty when no picture was found).
    hasPicture = item != nullptr && item->picture.made();
    if (hasPicture) {
        picture.setTexture(*item->picture.get(), true);
        const sf::Vector2u size = item->picture.getSize();
        // Stretches the picture to a 175-unit square whatever its proportions, so a 350 by 250
        // texture gets scale 0.5 by 0.7; a zero side skips the scale and avoids a division by
        // zero.
        if (size.x > 0 && size.y > 0)
            picture.setScale(pictureSide / static_cast<float>(size.x), pictureSide / static_cast<float>(size.y));
    }
}

void InventoryScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(background, states);
    SharpText::draw(target, description, states);
    target.draw(selector, states);
    for (const sf::Text& detail : details)
        SharpText::draw(target, detail, states);
    if (hasPicture)
        target.draw(picture, states);
}

void InventoryScene::onReturn()
{
    fillList();
}

void InventoryScene::onKeyPressed(sf::Keyboard::Key key)
{
    // Once the use menu is asked for or the screen is closing, later keys of
    // the same frame wait for the next screen.
    if (finished || nextScene)
        return;
    if (key == sf::Keyboard::Escape) {
        SoundBoard::play(SoundEffect::InventoryClose);
        finished = true;
        return;
    }
    selector.onKeyPressed(key);
}
