#include "dialogue/basic_speech_scene.hpp"

#include "audio/sound_board.hpp"
#include "core/keyboard.hpp"
#include "core/start_up.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>

namespace {

constexpr float enteringStep = 0.5f;  // the cursor blinks at this pace
constexpr float fastStep = 0.015f;    // X held
constexpr float normalStep = 0.05f;
constexpr float selectionRepeat = 0.1f;

bool held(sf::Keyboard::Key first, sf::Keyboard::Key second)
{
    return Keyboard::isKeyPressed(first) || Keyboard::isKeyPressed(second);
}

bool confirmHeld()
{
    return held(sf::Keyboard::Z, sf::Keyboard::Enter);
}

} // namespace

BasicSpeechScene::BasicSpeechScene(const std::vector<std::string>& lines, const SequenceOrigin& origin)
    : SpeechManager(lines, origin)
{
    SoundBoard::setSpeaker("");
}

BasicSpeechScene::BasicSpeechScene(const std::string& path) : SpeechManager(path)
{
    SoundBoard::setSpeaker("");
}

BasicSpeechScene::~BasicSpeechScene() = default;

void BasicSpeechScene::styleText(sf::Text& text, sf::Vector2f position, float lineSpacing, unsigned size,
                                 sf::Color colour)
{
    if (gameFont)
        text.setFont(*gameFont);
    text.setPosition(position);
    text.setLineSpacing(lineSpacing);
    text.setCharacterSize(size);
    text.setFillColor(colour);
}

void BasicSpeechScene::update(float dt)
{
    if (state == State::Entering)
        stepInterval = enteringStep;
    else if (Keyboard::isKeyPressed(sf::Keyboard::X))
        stepInterval = fastStep;
    else
        stepInterval = normalStep;

    if (state == State::TextShown && confirmHeld())
        advance();
    const std::size_t shownBefore = display.size();
    step(dt);
    if (state != State::Entering)
        SoundBoard::revealed(display, shownBefore);

    if (state == State::Finished) {
        // The scene stays until the end of the frame; its ending runs once.
        if (!finished) {
            finished = true;
            onSequenceEnd();
        }
        return;
    }
    if (state == State::Entering)
        entryText.setString(displayString());
    if (state == State::TypingPrompt && static_cast<int>(choiceTexts.size()) != choiceCount())
        makeChoiceTexts();
    if (state == State::Choosing && !handleChoosing(dt))
        return;
    if (state == State::AtCommand)
        applyCommand();
    if (state == State::TypingChoices && static_cast<std::size_t>(choiceIndex) < choiceTexts.size())
        choiceTexts[static_cast<std::size_t>(choiceIndex)].setString(display);
    if (state == State::TypingText || state == State::TypingPrompt || state == State::TypingInputPrompt)
        mainText.setString(display);
    animateFace(dt);
}

void BasicSpeechScene::makeChoiceTexts()
{
    selectedChoice = -1;
    moveTimer = 0.f;
    choiceTexts.clear();
    const int count = choiceCount();
    for (int i = 0; i < count; ++i) {
        sf::Text text;
        layoutChoice(i, text);
        choiceTexts.push_back(text);
    }
}

bool BasicSpeechScene::handleChoosing(float dt)
{
    for (std::size_t i = 0; i < choiceTexts.size(); ++i)
        choiceTexts[i].setFillColor(static_cast<int>(i) == selectedChoice ? highlightColour : normalColour);

    if (selectedChoice != -1 && confirmHeld()) {
        SoundBoard::play(SoundEffect::ChoiceChoose);
        choiceTexts.clear();
        choose(selectedChoice);
        return false;
    }
    const int last = choiceCount() - 1;
    if (held(sf::Keyboard::A, sf::Keyboard::Left) && moveTimer > selectionRepeat) {
        moveTimer = 0.f;
        selectedChoice = selectedChoice == -1 ? 0 : std::max(selectedChoice - 1, 0);
        SoundBoard::play(SoundEffect::ChoiceMove);
    }
    if (held(sf::Keyboard::D, sf::Keyboard::Right) && moveTimer > selectionRepeat) {
        moveTimer = 0.f;
        selectedChoice = selectedChoice == -1 ? last : std::min(selectedChoice + 1, last);
        SoundBoard::play(SoundEffect::ChoiceMove);
    }
    moveTimer += dt;
    return true;
}

void BasicSpeechScene::applyCommand()
{
    // The manager stands at a command for a step or so; the portrait it names
    // is made once rather than reloaded in every one of those frames.
    const SequenceNode* node = top();
    if (node == appliedCommand)
        return;
    appliedCommand = node;
    const std::string& command = static_cast<const CommandNode&>(*node).command;
    // "FACE" alone names nothing; the sequence reader has reported it.
    if (command.size() <= 4 || command.compare(0, 4, "FACE") != 0)
        return;
    const std::string name = command.substr(5);
    face.reset();
    SoundBoard::setSpeaker(name);
    if (name == "NONE")
        return;
    face = std::make_unique<Face>(name);
    placeFace(*face);
}

void BasicSpeechScene::animateFace(float dt)
{
    if (!face)
        return;
    if (state == State::TypingText)
        face->talking = true;
    else if (face->talking)
        face->stopTalking();
    face->update(dt);
}

void BasicSpeechScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(mainText, states);
    if (state == State::TypingChoices || state == State::Choosing)
        for (const sf::Text& text : choiceTexts)
            target.draw(text, states);
    if (state == State::Entering)
        target.draw(entryText, states);
    if (face)
        target.draw(*face, states);
}

void BasicSpeechScene::onTextEntered(std::uint32_t code)
{
    if (state == State::Entering)
        enterCharacter(code);
}
