/*
 * Builds the main menu screen: the board picture comes either from the copy decoded in advance by
 * prepareBackground or straight from disk, is stretched to the 800 by 600 design area, and gets
 * the pendulum hung from its rivet. update advances a clock that wraps at pendulumPeriod and turns
 * the pendulum by a sine of it. draw layers the board, the pendulum, the buttons and then the
 * save-list note. The note and its box are built only when the save list has a notice. Keys go
 * straight to the button set.
 */
#include "menu/menu_scene.hpp"

#include "audio/sound_board.hpp"
#include "base/asset_files.hpp"
#include "base/picture_in_advance.hpp"
#include "scene/shared_resources.hpp"
#include "save/save_list.hpp"
#include "scene/sharp_text.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <cmath>
#include <memory>
#include <sstream>

namespace {
const char* const backgroundPath = "Files/global/mech_board.png";
const char* const pendulumPath = "Files/global/menu_pendulum.png";
// The board is drawn at 4 design units a picture pixel; the pendulum hangs
// from the rivet at (31.5, 15.5) of the board, the middle of its own pixel (13, 1).
constexpr float boardScale = 4.f;
// At scale 4 the rivet (31.5, 15.5) lands at (126, 62) in design units; the origin set from
// pendulumHook makes the sprite turn about the middle of its pixel (13, 1).
const sf::Vector2f pendulumPivot(31.5f * boardScale, 15.5f * boardScale);
const sf::Vector2f pendulumHook(13.5f, 1.5f);
constexpr float twoPi = 6.28318530718f;
// Holds the board picture from prepareBackground until the first MenuScene takes it and resets it,
// so every later menu loads from disk.
std::unique_ptr<PictureInAdvance> preparedBackground;
constexpr float noteWidth = 760.f;
constexpr unsigned noteSize = 16;

// The words of the note in lines no wider than the note's box.
std::string wrapped(const std::string& words, sf::Text& measure)
{
    std::string text;
    std::string line;
    std::istringstream in(words);
    std::string word;
    // The >> operator splits on any whitespace, so runs of spaces and line breaks in the notice
    // become single spaces.
    while (in >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        measure.setString(longer);
        // A word starts a new line once the line plus that word would pass 740 units, the box
        // width less 10 on each side; the first word of a line is kept even when it is wider, so
        // no line is ever empty.
        if (!line.empty() && measure.getLocalBounds().width > noteWidth - 20.f) {
            text += (text.empty() ? "" : "\n") + line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty())
        text += (text.empty() ? "" : "\n") + line;
    return text;
}
}

void MenuScene::prepareBackground()
{
    // Only the first call starts the decoding; a second call before a menu takes the picture does
    // nothing.
    if (!preparedBackground)
        preparedBackground = std::make_unique<PictureInAdvance>(backgroundPath);
}

MenuScene::MenuScene() : buttons(this)
{
    SoundBoard::playMusic("title");
    if (preparedBackground) {
        preparedBackground->loadInto(backgroundTexture);
        preparedBackground.reset();
    } else {
        AssetFiles::loadTexture(backgroundTexture, backgroundPath);
    }
    backgroundSprite.setTexture(backgroundTexture, true);
    const sf::Vector2u size = backgroundTexture.getSize();
    // Guarded so that a failed load, with size 0, divides by nothing; a 200 by 150 picture gets
    // scale (4, 4).
    if (size.x > 0 && size.y > 0)
        backgroundSprite.setScale(800.f / static_cast<float>(size.x), 600.f / static_cast<float>(size.y));
    // The pendulum is set up only when its picture loaded; draw tests the texture width to skip it
    // otherwise.
    if (AssetFiles::loadTexture(pendulumTexture, pendulumPath)) {
        pendulumSprite.setTexture(pendulumTexture, true);
        pendulumSprite.setOrigin(pendulumHook);
        pendulumSprite.setScale(boardScale, boardScale);
        pendulumSprite.setPosition(pendulumPivot);
    }
    // Sets the starting angle, 0 at clock 0, before the first frame is drawn.
    update(0.f);
    const std::string& notice = saveListNotice();
    if (notice.empty())
        return;
    if (gameFont)
        note.setFont(*gameFont);
    note.setCharacterSize(noteSize);
    note.setFillColor(sf::Color(255, 236, 170));
    // The font and size must be set before wrapping, since wrapped measures each candidate line
    // with this same text.
    note.setString(wrapped(notice, note));
    const sf::FloatRect bounds = note.getLocalBounds();
    // bounds.top covers the text's offset inside its own bounds; with the text placed 6 below the
    // box's top, the 16 leaves 10 below it, and the box bottom sits at 590, 10 above the screen's
    // edge.
    const float height = bounds.top + bounds.height + 16.f;
    noteBox.setSize({noteWidth, height});
    noteBox.setPosition((800.f - noteWidth) / 2.f, 590.f - height);
    noteBox.setFillColor(sf::Color(40, 24, 16, 225));
    noteBox.setOutlineColor(sf::Color(128, 0, 0));
    noteBox.setOutlineThickness(2.f);
    note.setPosition(noteBox.getPosition().x + 10.f, noteBox.getPosition().y + 6.f);
}

// A pendulum's swing: fastest through the bottom, slowing to a stop at either end.
void MenuScene::update(float dt)
{
    // A dt of 0, as from the constructor, leaves the clock where it is; fmod keeps it in [0, 2.6),
    // so 2.5 plus 0.2 gives 0.1.
    if (dt > 0.f)
        swingClock = std::fmod(swingClock + dt, pendulumPeriod);
    // At a quarter period, 0.65 s, the sine is 1 and the angle is the full 9 degrees; at 1.3 s it
    // is 0 again, at 1.95 s it is -9.
    angle = pendulumReach * std::sin(twoPi * swingClock / pendulumPeriod);
    pendulumSprite.setRotation(-angle);   // the graphics library turns clockwise
}

void MenuScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(backgroundSprite, states);
    if (pendulumTexture.getSize().x > 0)
        target.draw(pendulumSprite, states);
    target.draw(buttons, states);
    // An empty note means there was no notice, and the box was never sized.
    if (!note.getString().isEmpty()) {
        target.draw(noteBox, states);
        SharpText::draw(target, note, states);
    }
}

void MenuScene::onKeyPressed(sf::Keyboard::Key key)
{
    buttons.onKeyPressed(key);
}
