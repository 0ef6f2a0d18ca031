#pragma once
#include "base/keyboard.hpp"
#include "menu/ending_bs.hpp"
#include "scene/video_like_scene.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>
#include <vector>

// The end of the story on a board of its own: the title and the credits of
// "Files/global/credits.txt" (its first line the title, the others the
// credits, with "$name " filled in from the save as in a dialogue), then
// "Continue after the end?" with "Yes, play on" (the screen closes and the
// dialogue beneath goes on) and "Main menu". Leaving with unsaved changes
// first asks, as the pause menu does, whether to save. A dialogue's "# END"
// command opens it.
class EndingScene final : public VideoLikeScene {
public:
    EndingScene();

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float) override {}
    void onKeyPressed(sf::Keyboard::Key key) override;

    // Replaces every scene by a new main menu at the end of the frame.
    void leaveToMainMenu();

    const sf::Text& titleText() const { return title; }
    const std::vector<sf::Text>& creditTexts() const { return credits; }
    // The question on show: "Continue after the end?", or the unsaved-work question.
    const sf::Text& questionText() const { return confirming ? unsavedQuestion : question; }
    const EndingBS& answerButtons() const { return answers; }
    const EndingConfirmationBS& confirmationButtons() const { return confirmation; }

    // The unsaved-work question is shown instead of "Continue after the end?".
    bool confirming = false;

    static constexpr const char* creditsPath = "Files/global/credits.txt";

private:
    void readCredits();

    // The presses made before the screen appeared.
    Keyboard::PressNumber openedAt;
    sf::Texture boardTexture;
    sf::Sprite board;
    sf::Text title;
    std::vector<sf::Text> credits;
    sf::Text question;
    sf::Text unsavedQuestion;
    EndingBS answers;
    EndingConfirmationBS confirmation;
};
