#pragma once
#include "base/keyboard.hpp"
#include "dialogue/control_hint.hpp"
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
    // The right edge no text may pass, in design units.
    virtual float rightEdge() const { return 780.f; }

    sf::Color normalColour = sf::Color::Black;
    sf::Color highlightColour = sf::Color::Black;
    sf::Text mainText;
    sf::Text entryText;
    // Why a typed answer was refused, on the line below the input line.
    sf::Text hintText;
    std::vector<sf::Text> choiceTexts;
    int selectedChoice = -1;
    // While a choice direction is held: the time since its press, less the repeats made.
    float moveTimer = 0.f;
    std::unique_ptr<Face> face;
    // The hints of the keys that go on: the page marker after a complete text, and
    // the arrows beside choices of which nothing is selected yet.
    ControlHint pageMarker{ControlHint::Pointing::Down};
    ControlHint choiceArrowLeft{ControlHint::Pointing::Left};
    ControlHint choiceArrowRight{ControlHint::Pointing::Right};
    // Whether the page marker shows: a text stands complete and Z / Enter moves it on.
    bool pageMarkerShown() const;
    // Whether the arrows show: the choices wait and Z / Enter would take none of them yet.
    bool choiceArrowsShown() const;

protected:
    // Font (when one is loaded), position, line spacing, size and colour of a text.
    static void styleText(sf::Text& text, sf::Vector2f position, float lineSpacing, unsigned size, sf::Color colour);
    // Gives the text `size`, or the largest smaller size at which `whole` ends left of `right`.
    static void fitText(sf::Text& text, const sf::String& whole, unsigned size, float right);

private:
    // Whether every letter of the text being played is shown (it may wait a step to stand complete).
    bool textComplete() const;
    void fitMainText();
    void showEntry();
    // How many of the widest letters the input line holds inside the right edge.
    std::size_t entryCapacity() const;
    void makeChoiceTexts();
    // False when a choice was confirmed and the update ends.
    bool handleChoosing(float dt);
    void applyCommand();
    void animateFace(float dt);
    void updateHints(float dt);

    const SequenceNode* appliedCommand = nullptr;
    const SequenceNode* fittedEntry = nullptr;
    unsigned mainTextSize = 0;
    // The input line being typed and the press count when it appeared.
    const SequenceNode* inputEntry = nullptr;
    Keyboard::PressNumber entryStamp = 0;
    bool entryStampSet = false;
    // The press count when the text's last letter was shown: a later press of Z / Enter moves it on.
    Keyboard::PressNumber shownStamp = 0;
    bool shownStampTaken = false;
    // The presses already acted on at a choice, and the direction being held (-1, 0, +1).
    Keyboard::PressNumber seenLeft = 0;
    Keyboard::PressNumber seenRight = 0;
    Keyboard::PressNumber seenConfirm = 0;
    int heldDirection = 0;
    bool markerWasShown = false;
    bool arrowsWereShown = false;
};
