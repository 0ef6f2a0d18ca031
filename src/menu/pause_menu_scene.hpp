#pragma once
#include "menu/pause_menu_bs.hpp"
#include "menu/pause_menu_confirmation_bs.hpp"
#include "scene/video_like_scene.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

// The pause menu above the walking scene: a small board with "Resume", "Save"
// and "Main Menu", or, when leaving with unsaved changes, the question whether
// to save first. Escape closes it from either state and play resumes.
class PauseMenuScene final : public VideoLikeScene {
public:
    PauseMenuScene();

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float) override {}
    void onKeyPressed(sf::Keyboard::Key key) override;

    // Replaces every scene by a new main menu at the end of the frame.
    void leaveToMainMenu();

    const PauseMenuBS& mainButtons() const { return buttons; }
    const PauseMenuConfirmationBS& confirmationButtons() const { return answers; }
    const sf::Text& questionText() const { return question; }

    // The unsaved-work question is shown instead of the three buttons.
    bool confirming = false;

private:
    sf::Texture boardTexture;
    sf::Sprite board;
    PauseMenuBS buttons;
    PauseMenuConfirmationBS answers;
    sf::Text question;
};
