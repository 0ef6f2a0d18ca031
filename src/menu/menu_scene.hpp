#pragma once
#include "menu/main_menu_button_set.hpp"
#include "scene/video_like_scene.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

// The first screen of the game: a board with "Continue", "New Game" and "Quit",
// and below them, when the save list has something to tell the player (it
// cannot be read, or saves it had lost were listed again), a note saying so.
class MenuScene final : public VideoLikeScene {
public:
    MenuScene();
    // Starts decoding the board picture on a thread of its own, for the first
    // menu to take: main() calls it first, so the picture is decoded while the
    // window opens. Later menus load the picture as usual.
    static void prepareBackground();

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    // Swings the pendulum on the board: its angle follows the time smoothly.
    void update(float dt) override;
    void onKeyPressed(sf::Keyboard::Key key) override;

    const MainMenuButtonSet& buttonSet() const { return buttons; }
    // The note about the save list, as drawn (an empty string when there is none).
    const sf::Text& saveListNote() const { return note; }

    // The pendulum's angle from straight down, in degrees (positive swings it
    // to the right), and how far it swings either way.
    float pendulumAngle() const { return angle; }
    static constexpr float pendulumReach = 9.f;
    static constexpr float pendulumPeriod = 2.6f;   // seconds for a swing there and back

private:
    sf::Texture backgroundTexture;
    sf::Sprite backgroundSprite;
    sf::Texture pendulumTexture;
    sf::Sprite pendulumSprite;
    float swingClock = 0.f;   // seconds into the current swing
    float angle = 0.f;
    MainMenuButtonSet buttons;
    sf::RectangleShape noteBox;
    sf::Text note;
};
