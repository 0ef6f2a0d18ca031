#include "save/save_selection_scene.hpp"

#include "core/asset_files.hpp"
#include "core/start_up.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_list.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/String.hpp>
#include <locale>

namespace {
const sf::Vector2f thumbnailPosition(400.f, 65.f);
const sf::Vector2f thumbnailScale(0.4f, 0.4f);  // 800 x 600 shows as 320 x 240

void setUpOutlinedLabel(sf::Text& label, sf::Vector2f position)
{
    if (gameFont)
        label.setFont(*gameFont);
    label.setCharacterSize(20);
    label.setFillColor(sf::Color(255, 255, 255, 255));
    label.setOutlineColor(sf::Color(0, 0, 0, 255));
    label.setOutlineThickness(5.f);
    label.setPosition(position);
}
}

SaveSelectionScene::SaveSelectionScene() : saves(this), actions(this)
{
    saves.onSelect(0);
    AssetFiles::loadTexture(backgroundTexture, "Files/global/mech_board.png");
    background.setTexture(backgroundTexture, true);
    const sf::Vector2u size = backgroundTexture.getSize();
    if (size.x > 0 && size.y > 0)
        background.setScale(800.f / static_cast<float>(size.x), 600.f / static_cast<float>(size.y));
    thumbnail.setPosition(thumbnailPosition);
    thumbnail.setScale(thumbnailScale);
    setUpOutlinedLabel(date, {400.f, 325.f});
    setUpOutlinedLabel(playTime, {400.f, 365.f});
    chosenSave = 0;
}

void SaveSelectionScene::showPreview(const SaveSummary& summary)
{
    if (summary.thumbnail) {
        thumbnail.setTexture(*summary.thumbnail, false);
    } else {
        // A save made in this run and not yet written has no picture: show none
        // rather than the previous save's.
        thumbnail = sf::Sprite();
        thumbnail.setPosition(thumbnailPosition);
        thumbnail.setScale(thumbnailScale);
    }
    date.setString(sf::String("Data : " + dateText(summary), std::locale()));
    playTime.setString(sf::String("Timp de joc : " + playTimeText(summary), std::locale()));
}

void SaveSelectionScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(background, states);
    target.draw(saves, states);
    if (chosenSave > 0)
        target.draw(actions, states);
    target.draw(thumbnail, states);
    target.draw(date, states);
    target.draw(playTime, states);
}

void SaveSelectionScene::onKeyPressed(sf::Keyboard::Key key)
{
    // Once Play or Delete has replaced this screen, later keys of the same frame
    // must not act on the list it has changed.
    if (finished)
        return;
    if (key == sf::Keyboard::Escape) {
        if (chosenSave == 0) {
            finished = true;
            nextScene = new MenuScene;
        } else {
            chosenSave = 0;
        }
        return;
    }
    if (chosenSave != 0)
        actions.onKeyPressed(key);
    else
        saves.onKeyPressed(key);
}
