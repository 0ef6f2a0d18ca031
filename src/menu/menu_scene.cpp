#include "menu/menu_scene.hpp"

#include "audio/sound_board.hpp"
#include "core/asset_files.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

MenuScene::MenuScene() : buttons(this)
{
    SoundBoard::playMusic("title");
    AssetFiles::loadTexture(backgroundTexture, "Files/global/mech_board.png");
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
