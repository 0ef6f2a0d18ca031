#pragma once
#include "menu/main_menu_button_set.hpp"
#include "scene/video_like_scene.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

// The first screen of the game: a board with "Continue", "New Game" and "Quit".
class MenuScene final : public VideoLikeScene {
public:
    MenuScene();
    // Starts decoding the board picture on a thread of its own, for the first
    // menu to take: main() calls it first, so the picture is decoded while the
    // window opens. Later menus load the picture as usual.
    static void prepareBackground();

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float) override {}
    void onKeyPressed(sf::Keyboard::Key key) override;

    const MainMenuButtonSet& buttonSet() const { return buttons; }

private:
    sf::Texture backgroundTexture;
    sf::Sprite backgroundSprite;
    MainMenuButtonSet buttons;
};
