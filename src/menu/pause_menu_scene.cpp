#include "menu/pause_menu_scene.hpp"

#include "audio/sound_board.hpp"
#include "base/asset_files.hpp"
#include "base/keyboard.hpp"
#include "scene/shared_resources.hpp"
#include "menu/main_menu_exit.hpp"
#include "scene/sharp_text.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

PauseMenuScene::PauseMenuScene() : buttons(this), answers(this)
{
    AssetFiles::loadTexture(boardTexture, "Files/global/small_board.png");
    board.setTexture(boardTexture, true);
    const sf::Vector2u size = boardTexture.getSize();
    board.setOrigin(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
    board.setPosition(400.f, 300.f);
    if (gameFont)
        question.setFont(*gameFont);
    question.setCharacterSize(20);
    question.setFillColor(sf::Color(255, 255, 255, 255));
    question.setPosition(290.f, 200.f);
    question.setString(MainMenuExit::question);
    confirming = false;
}

void PauseMenuScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(board, states);
    if (confirming) {
        SharpText::draw(target, question, states);
        target.draw(answers, states);
    } else {
        target.draw(buttons, states);
    }
}

void PauseMenuScene::onKeyPressed(sf::Keyboard::Key key)
{
    // Once the menu is closing or leaving for the main menu, later keys of the
    // same frame have nothing left to choose.
    if (finished || nextScene)
        return;
    if (key == sf::Keyboard::Escape) {
        // The Escape held since it opened the menu does not close it again.
        if (!Keyboard::isRepeat(key)) {
            SoundBoard::play(SoundEffect::PauseClose);
            finished = true;
        }
        return;
    }
    if (confirming)
        answers.onKeyPressed(key);
    else
        buttons.onKeyPressed(key);
}

void PauseMenuScene::leaveToMainMenu()
{
    MainMenuExit::leave(*this);
}
