#include "menu/menu_scene.hpp"

#include "audio/sound_board.hpp"
#include "core/asset_files.hpp"
#include "core/picture_in_advance.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <memory>

namespace {
const char* const backgroundPath = "Files/global/mech_board.png";
std::unique_ptr<PictureInAdvance> preparedBackground;
}

void MenuScene::prepareBackground()
{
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
    if (size.x > 0 && size.y > 0)
        backgroundSprite.setScale(800.f / static_cast<float>(size.x), 600.f / static_cast<float>(size.y));
}

void MenuScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(backgroundSprite, states);
    target.draw(buttons, states);
}

void MenuScene::onKeyPressed(sf::Keyboard::Key key)
{
    buttons.onKeyPressed(key);
}
