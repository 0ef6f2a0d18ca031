#pragma once
#include "dialogue/face.hpp"
#include "dialogue/speech_manager.hpp"
#include "scene/video_like_scene.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Text.hpp>
#include <memory>
#include <string>
#include <vector>

// A scene that plays a dialogue sequence: it drives its SpeechManager once per
// frame, polls Z / Enter (confirm), A / Left and D / Right (move the choice
// selection) and X (type faster), takes typed characters for text inputs, and
// shows the revealed text, the choices, the input line and the speaker's
// portrait. The kinds decide where these stand and what happens at the end.
// Escape and the loss of focus are left alone: no pause menu opens mid-dialogue.
class BasicSpeechScene : public VideoLikeScene, public SpeechManager {
public:
    explicit BasicSpeechScene(const std::vector<std::string>& lines, const SequenceOrigin& origin = {});
    explicit BasicSpeechScene(const std::string& path);
    ~BasicSpeechScene() override;

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float dt) override;
    void onTextEntered(std::uint32_t code) override;
    bool takesTypedText() const override { return state == State::Entering; }

    virtual void layoutMainText(sf::Text& text) = 0;
    virtual void layoutChoice(int index, sf::Text& text) = 0;
    virtual void layoutEntryText(sf::Text& text) = 0;
    virtual void placeFace(Face& portrait) = 0;
    virtual void onSequenceEnd() = 0;

    sf::Color normalColour = sf::Color::Black;
    sf::Color highlightColour = sf::Color::Black;
    sf::Text mainText;
    sf::Text entryText;
    std::vector<sf::Text> choiceTexts;
    int selectedChoice = -1;
    float moveTimer = 0.f;
    std::unique_ptr<Face> face;

protected:
    // Font (when one is loaded), position, line spacing, size and colour of a text.
    static void styleText(sf::Text& text, sf::Vector2f position, float lineSpacing, unsigned size, sf::Color colour);

private:
    void makeChoiceTexts();
    // False when a choice was confirmed and the update ends.
    bool handleChoosing(float dt);
    void applyCommand();
    void animateFace(float dt);

    const SequenceNode* appliedCommand = nullptr;
};
