#include "dialogue/basic_speech_scene.hpp"

#include "audio/sound_board.hpp"
#include "base/keyboard.hpp"
#include "scene/shared_resources.hpp"
#include "menu/ending_scene.hpp"
#include "scene/sharp_text.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/String.hpp>
#include <algorithm>
#include <memory>

namespace {

constexpr float enteringStep = 0.5f;  // the cursor blinks at this pace
constexpr float fastStep = 0.015f;    // X held
constexpr float normalStep = 0.05f;
// A held direction moves the choice once at its press, again once it has been
// held this long (longer than any tap), then at every repeat interval.
constexpr float selectionRepeatDelay = 0.4f;
constexpr float selectionRepeat = 0.1f;
// Texts never shrink below this size to fit.
constexpr unsigned smallestTextSize = 10;
// The gap between a text's last letter and the page marker, and between the choices and their arrows.
constexpr float hintGap = 6.f;

bool held(sf::Keyboard::Key first, sf::Keyboard::Key second)
{
    return Keyboard::isKeyPressed(first) || Keyboard::isKeyPressed(second);
}

bool confirmHeld()
{
    return held(sf::Keyboard::Z, sf::Keyboard::Enter);
}

// Whether the game font draws the letter: a letter the font lacks comes out
// as the glyph a code no font has (U+10FFFF) comes out as, or as nothing.
bool fontDraws(std::uint32_t code)
{
    if (!gameFont)
        return false;
    constexpr unsigned size = 16;
    const sf::Glyph& glyph = gameFont->getGlyph(code, size, false);
    const sf::Glyph& missing = gameFont->getGlyph(0x10FFFF, size, false);
    if (glyph.advance <= 0.f || glyph.bounds.width <= 0.f || glyph.bounds.height <= 0.f)
        return false;
    return glyph.advance != missing.advance || glyph.bounds != missing.bounds;
}

// A text of the game (its variables' values are UTF-8) as the screen shows it.
sf::String shown(const std::string& text)
{
    return sf::String::fromUtf8(text.begin(), text.end());
}

// The number of the latest fresh press of either key.
Keyboard::PressNumber latestPress(sf::Keyboard::Key first, sf::Keyboard::Key second)
{
    return std::max(Keyboard::lastPress(first), Keyboard::lastPress(second));
}

// How far the text reaches to the right, in design units.
float rightEnd(const sf::Text& text)
{
    const sf::FloatRect bounds = text.getLocalBounds();
    return text.getPosition().x + bounds.left + bounds.width;
}

} // namespace

void BasicSpeechScene::fitText(sf::Text& text, const sf::String& whole, unsigned size, float right)
{
    // The standard size, unless the whole text would run past the right edge.
    const sf::String shown = text.getString();
    text.setString(whole);
    text.setCharacterSize(size);
    while (text.getCharacterSize() > smallestTextSize && rightEnd(text) > right)
        text.setCharacterSize(text.getCharacterSize() - 1);
    text.setString(shown);
}

BasicSpeechScene::BasicSpeechScene(const std::vector<std::string>& lines, const SequenceOrigin& origin)
    : SpeechManager(lines, origin)
{
    drawsLetter = fontDraws;
    SoundBoard::setSpeaker("");
}

BasicSpeechScene::BasicSpeechScene(const std::string& path) : SpeechManager(path)
{
    drawsLetter = fontDraws;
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

    // A complete text goes on while Z / Enter is held, and at every fresh
    // press made since it became complete: a quick tap whose press and release
    // both came between two frames counts too.
    if (state == State::TextShown &&
        (confirmHeld() || latestPress(sf::Keyboard::Z, sf::Keyboard::Enter) > shownStamp))
        advance();
    const std::size_t shownBefore = display.size();
    step(dt);
    // Stamped in the update that revealed the text's last letter, before the
    // next events: a press the player makes once the whole text stands counts,
    // even one that comes before the step that ends the text.
    if (!textComplete())
        shownStampTaken = false;
    else if (!shownStampTaken) {
        shownStamp = Keyboard::pressesSoFar();
        shownStampTaken = true;
    }
    if (state != State::Entering)
        SoundBoard::revealed(display, shownBefore);
    fitMainText();

    if (state == State::Finished) {
        // The scene stays until the end of the frame; its ending runs once.
        if (!finished) {
            finished = true;
            onSequenceEnd();
        }
        return;
    }
    if (state == State::Entering)
        showEntry();
    if (state == State::TypingPrompt && static_cast<int>(choiceTexts.size()) != choiceCount())
        makeChoiceTexts();
    if (state == State::Choosing && !handleChoosing(dt))
        return;
    if (state == State::AtCommand)
        applyCommand();
    if (state == State::TypingChoices && static_cast<std::size_t>(choiceIndex) < choiceTexts.size())
        choiceTexts[static_cast<std::size_t>(choiceIndex)].setString(shown(display));
    if (state == State::TypingText || state == State::TypingPrompt || state == State::TypingInputPrompt)
        mainText.setString(shown(display));
    updateHints(dt);
    animateFace(dt);
}

bool BasicSpeechScene::pageMarkerShown() const
{
    return textComplete();
}

bool BasicSpeechScene::choiceArrowsShown() const
{
    return state == State::Choosing && selectedChoice == -1 && !choiceTexts.empty();
}

void BasicSpeechScene::updateHints(float dt)
{
    const bool marker = pageMarkerShown();
    if (marker && !markerWasShown) {
        // After the last letter, on its line; at the right edge, under the line's end.
        const sf::Vector2f end = mainText.findCharacterPos(mainText.getString().getSize());
        const float size = static_cast<float>(mainText.getCharacterSize());
        pageMarker.setPosition({end.x + hintGap, end.y + size * 0.5f});
        pageMarker.restart();
        const sf::FloatRect box = pageMarker.bounds();
        if (box.left + box.width > rightEdge())
            pageMarker.setPosition({rightEdge() - box.width, end.y + size * mainText.getLineSpacing() * 0.75f});
        pageMarker.colour = normalColour;
    }
    markerWasShown = marker;
    if (marker)
        pageMarker.update(dt);

    const bool arrows = choiceArrowsShown();
    if (arrows && !arrowsWereShown) {
        const sf::FloatRect first = choiceTexts.front().getGlobalBounds();
        const sf::FloatRect last = choiceTexts.back().getGlobalBounds();
        const float height = choiceArrowLeft.bounds().height;
        choiceArrowLeft.setPosition({first.left - hintGap - choiceArrowLeft.bounds().width,
                                     first.top + (first.height - height) / 2.f});
        choiceArrowRight.setPosition({last.left + last.width + hintGap, last.top + (last.height - height) / 2.f});
        for (ControlHint* arrow : {&choiceArrowLeft, &choiceArrowRight}) {
            arrow->restart();
            arrow->colour = normalColour;
        }
    }
    arrowsWereShown = arrows;
    if (arrows) {
        choiceArrowLeft.update(dt);
        choiceArrowRight.update(dt);
    }
}

bool BasicSpeechScene::textComplete() const
{
    if (state == State::TextShown)
        return true;
    if (state != State::TypingText || !top())
        return false;
    const auto& text = static_cast<const TextNode&>(*top());
    // Its variables are filled in at its first step.
    return text.progress > 0 && static_cast<std::size_t>(text.progress) == text.text.size();
}

void BasicSpeechScene::fitMainText()
{
    // Sized once per entry, when it starts: the whole text (with its variables
    // filled in) must stay inside, so a long name never runs off the right edge.
    const SequenceNode* node = top();
    if (!node || node == fittedEntry)
        return;
    std::string whole;
    if (state == State::TypingText) {
        // Its variables are filled in at its first step.
        const auto& text = static_cast<const TextNode&>(*node);
        if (text.progress == 0)
            return;
        whole = text.text;
    } else if (state == State::TypingPrompt) {
        whole = static_cast<const ChoiceNode&>(*node).prompt;
    } else if (state == State::TypingInputPrompt) {
        whole = static_cast<const InputNode&>(*node).prompt;
    } else {
        return;
    }
    fittedEntry = node;
    if (mainTextSize == 0)
        mainTextSize = mainText.getCharacterSize();
    fitText(mainText, shown(whole), mainTextSize, rightEdge());
}

void BasicSpeechScene::showEntry()
{
    if (top() != inputEntry) {
        // A new input line: only keys pressed from now on type into it, and
        // it takes no more than its line holds with the widest letters.
        inputEntry = top();
        entryStamp = Keyboard::pressesSoFar();
        entryStampSet = true;
        inputByteLimit = std::min(inputByteLimit, entryCapacity());
    }
    entryText.setString(shown(displayString()));
    hintText.setString(shown(inputHint));
    if (!inputHint.empty()) {
        hintText.setFillColor(normalColour);
        if (gameFont)
            hintText.setFont(*gameFont);
        const unsigned size = entryText.getCharacterSize();
        const float below = static_cast<float>(size) * entryText.getLineSpacing();
        hintText.setPosition(entryText.getPosition().x, entryText.getPosition().y + below);
        fitText(hintText, hintText.getString(), size, rightEdge());
    }
}

std::size_t BasicSpeechScene::entryCapacity() const
{
    if (!gameFont)
        return inputByteLimit;
    const unsigned size = entryText.getCharacterSize();
    float widest = 0.f;
    for (std::uint32_t code = firstTypedCode; code <= lastTypedCode; ++code)
        widest = std::max(widest, gameFont->getGlyph(code, size, false).advance);
    for (std::uint32_t code = 0xC0; code <= 0x21B; ++code)
        if (isNameLetter(code) && fontDraws(code))
            widest = std::max(widest, gameFont->getGlyph(code, size, false).advance);
    sf::Text frame = entryText;
    frame.setString(">  _");
    const float room = rightEdge() - rightEnd(frame);
    if (widest <= 0.f || room <= 0.f)
        return inputByteLimit;
    return static_cast<std::size_t>(room / widest);
}

void BasicSpeechScene::makeChoiceTexts()
{
    selectedChoice = -1;
    moveTimer = 0.f;
    // Keys pressed before the choices appeared neither move nor pick them.
    const Keyboard::PressNumber now = Keyboard::pressesSoFar();
    seenLeft = seenRight = seenConfirm = now;
    heldDirection = 0;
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

    // A confirm counts once per press, and only a press made after the choices
    // appeared: a Z held through the last text picks nothing.
    const Keyboard::PressNumber confirm = latestPress(sf::Keyboard::Z, sf::Keyboard::Enter);
    if (confirm > seenConfirm) {
        seenConfirm = confirm;
        if (selectedChoice != -1) {
            SoundBoard::play(SoundEffect::ChoiceChoose);
            choiceTexts.clear();
            choose(selectedChoice);
            return false;
        }
    }
    const int last = choiceCount() - 1;
    const auto moveLeft = [&] {
        selectedChoice = selectedChoice == -1 ? 0 : std::max(selectedChoice - 1, 0);
        SoundBoard::play(SoundEffect::ChoiceMove);
    };
    const auto moveRight = [&] {
        selectedChoice = selectedChoice == -1 ? last : std::min(selectedChoice + 1, last);
        SoundBoard::play(SoundEffect::ChoiceMove);
    };

    // Each new press moves once at once, even a tap already released again.
    const Keyboard::PressNumber left = latestPress(sf::Keyboard::A, sf::Keyboard::Left);
    const Keyboard::PressNumber right = latestPress(sf::Keyboard::D, sf::Keyboard::Right);
    if (left > seenLeft || right > seenRight) {
        const bool leftLatest = left > seenLeft && (right <= seenRight || left > right);
        if (left > seenLeft)
            moveLeft();
        if (right > seenRight)
            moveRight();
        seenLeft = left;
        seenRight = right;
        heldDirection = leftLatest ? -1 : +1;
        moveTimer = 0.f;
        return true;
    }
    // The press that moved last repeats while it is still held, after the delay.
    const bool stillHeld = heldDirection < 0 ? held(sf::Keyboard::A, sf::Keyboard::Left)
                                             : heldDirection > 0 && held(sf::Keyboard::D, sf::Keyboard::Right);
    if (!stillHeld) {
        heldDirection = 0;
        moveTimer = 0.f;
        return true;
    }
    moveTimer += dt;
    if (moveTimer >= selectionRepeatDelay) {
        moveTimer -= selectionRepeat;
        if (heldDirection < 0)
            moveLeft();
        else
            moveRight();
    }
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
    // The end screen stands above the dialogue, which goes on once the player plays on.
    if (command == "END") {
        if (!nextScene)
            nextScene = std::make_unique<EndingScene>();
        return;
    }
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
    SharpText::draw(target, mainText, states);
    if (state == State::TypingChoices || state == State::Choosing)
        for (const sf::Text& text : choiceTexts)
            SharpText::draw(target, text, states);
    if (pageMarkerShown())
        target.draw(pageMarker, states);
    if (choiceArrowsShown()) {
        target.draw(choiceArrowLeft, states);
        target.draw(choiceArrowRight, states);
    }
    if (state == State::Entering) {
        SharpText::draw(target, entryText, states);
        if (!inputHint.empty())
            SharpText::draw(target, hintText, states);
    }
    if (face)
        target.draw(*face, states);
}

void BasicSpeechScene::onTextEntered(std::uint32_t code)
{
    if (state != State::Entering)
        return;
    // A character counts only when its key was pressed after the input line
    // appeared: X or Z held from the text before types nothing. (A character
    // that came with no key press at all, from an input method, counts.)
    const Keyboard::PressNumber key = Keyboard::latestKeyEvent();
    if (entryStampSet && key != 0 && key <= entryStamp)
        return;
    enterCharacter(code);
}
