/*
 * Builds the pop-up that reports what happened to a save. The constructor sets the slide timings,
 * the box picture and two labels, then fits the name inside the box. drawContent paints the box
 * first so both labels lie over it. show() queues the pop-up as the Game's pending scene and plays
 * a sound only for saves and deletions.
 */
#include "save/save_popup_scene.hpp"

#include "audio/sound_board.hpp"
#include "core/game.hpp"
#include "scene/shared_resources.hpp"
#include "scene/sharp_text.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/String.hpp>
#include <locale>
#include <memory>

namespace {
// An unknown kind gives an empty message, so the pop-up still shows the name.
const char* messageOf(int kind)
{
    switch (kind) {
    case SavePopupScene::saved:
        return "was saved.";
    case SavePopupScene::deleted:
        return "was deleted.";
    case SavePopupScene::loaded:
        return "was loaded.";
    case SavePopupScene::notDeleted:
        return "was not deleted.";
    default:
        return "";
    }
}

void setUpLabel(sf::Text& label, const std::string& text, sf::Vector2f position, sf::Color color)
{
    if (gameFont)
        label.setFont(*gameFont);
    label.setCharacterSize(25);
    label.setPosition(position);
    label.setFillColor(color);
    label.setString(sf::String(text, std::locale()));
}
}

SavePopupScene::SavePopupScene(const std::string& saveName, int kind)
{
    slideDistance = 300.f;
    slideInTime = 0.3f;
    holdTime = 1.0f;
    slideOutTime = 0.2f;
    if (popupBoxTexture)
        box.setTexture(*popupBoxTexture, true);
    setUpLabel(message, messageOf(kind), {20.f, 85.f}, sf::Color(0, 0, 0, 255));
    setUpLabel(name, saveName, {20.f, 35.f}, sf::Color(128, 0, 0, 255));
    // A long name shrinks, then is cut, so that it ends inside the box as far from its right
    // edge as it starts from the left.
    const float pictureWidth = popupBoxTexture ? static_cast<float>(popupBoxTexture->getSize().x) : 0.f;
    // Without a box picture, the slide distance is used as the width. For example, with no
    // texture, 300 - 2 * 20 leaves 260 pixels for the name: a 20-pixel margin on each side,
    // matching the labels' left position.
    const float boxWidth = pictureWidth > 0.f ? pictureWidth : slideDistance;
    SharpText::fitWithin(name, name.getString(), name.getCharacterSize(), boxWidth - 2.f * 20.f);
}

void SavePopupScene::drawContent(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(box, states);
    SharpText::draw(target, name, states);
    SharpText::draw(target, message, states);
}

void SavePopupScene::show(const std::string& saveName, int kind)
{
    // Checking pendingScene first keeps the first pop-up of a frame rather than replacing it.
    if (!theGame || theGame->pendingScene)
        return;
    theGame->pendingScene = std::make_unique<SavePopupScene>(saveName, kind);
    if (kind == saved || kind == deleted)
        SoundBoard::play(kind == saved ? SoundEffect::SaveChime : SoundEffect::Delete);
}
