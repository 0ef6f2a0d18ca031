#include "menu/ending_scene.hpp"

#include "base/asset_files.hpp"
#include "base/data_errors.hpp"
#include "base/keyboard.hpp"
#include "scene/shared_resources.hpp"
#include "dialogue/speech_manager.hpp"
#include "menu/main_menu_exit.hpp"
#include "scene/sharp_text.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/String.hpp>
#include <sstream>

namespace {
// The board's parchment sheet, in design units: every text stays inside it.
constexpr float sheetLeft = 60.f;
constexpr float sheetRight = 740.f;
constexpr float titleY = 58.f;
constexpr unsigned titleSize = 44;
constexpr float creditsTop = 132.f;
constexpr unsigned creditSize = 22;
constexpr float creditStep = 30.f;
constexpr float emptyLineStep = 16.f;
// The credits end above the question, however many lines the file holds.
constexpr float creditsBottom = 400.f;
constexpr float questionY = 410.f;
constexpr unsigned questionSize = 24;
constexpr unsigned smallestSize = 10;
const sf::Color ink(26, 20, 28, 255);
const sf::Color titleRed(118, 28, 40, 255);

sf::String shown(const std::string& text)
{
    return sf::String::fromUtf8(text.begin(), text.end());
}

// The pause menu's question, laid out for its narrow board, as one line for the wide one.
std::string oneLine(const std::string& words)
{
    std::istringstream in(words);
    std::string line;
    std::string word;
    while (in >> word)
        line += (line.empty() ? "" : " ") + word;
    return line;
}

// A text centred on the board at height y, made smaller until it fits the sheet.
sf::Text centredText(const sf::String& words, unsigned size, float y, sf::Color colour)
{
    sf::Text text;
    if (gameFont)
        text.setFont(*gameFont);
    text.setString(words);
    text.setFillColor(colour);
    text.setCharacterSize(size);
    while (text.getCharacterSize() > smallestSize && text.getLocalBounds().width > sheetRight - sheetLeft)
        text.setCharacterSize(text.getCharacterSize() - 1);
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setOrigin(bounds.left + bounds.width / 2.f, 0.f);
    text.setPosition(400.f, y);
    return text;
}
}

EndingScene::EndingScene() : openedAt(Keyboard::pressesSoFar()), answers(this), confirmation(this)
{
    inThumbnail = false;
    AssetFiles::loadTexture(boardTexture, "Files/global/ending_board.png");
    board.setTexture(boardTexture, true);
    const sf::Vector2u size = boardTexture.getSize();
    if (size.x > 0 && size.y > 0)
        board.setScale(800.f / static_cast<float>(size.x), 600.f / static_cast<float>(size.y));
    readCredits();
    question = centredText("Continue after the end?", questionSize, questionY, ink);
    unsavedQuestion = centredText(oneLine(MainMenuExit::question), questionSize, questionY, ink);
}

void EndingScene::readCredits()
{
    std::istringstream file;
    if (!AssetFiles::open(file, creditsPath)) {
        DataErrors::report(creditsPath, 0, "the credits cannot be read; the end screen shows none");
        return;
    }
    std::string line;
    if (!readTextLine(file, line))
        return;
    title = centredText(shown(SpeechManager::substituteVariables(line)), titleSize, titleY, titleRed);
    float y = creditsTop;
    int number = 1;
    while (readTextLine(file, line)) {
        ++number;
        if (line.empty()) {
            y += emptyLineStep;
            continue;
        }
        if (y + creditStep > creditsBottom) {
            DataErrors::report(creditsPath, number, "the credits run past the end screen's board; the rest is left out");
            return;
        }
        credits.push_back(centredText(shown(SpeechManager::substituteVariables(line)), creditSize, y, ink));
        y += creditStep;
    }
}

void EndingScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(board, states);
    SharpText::draw(target, title, states);
    for (const sf::Text& text : credits)
        SharpText::draw(target, text, states);
    SharpText::draw(target, questionText(), states);
    if (confirming)
        target.draw(confirmation, states);
    else
        target.draw(answers, states);
}

void EndingScene::onKeyPressed(sf::Keyboard::Key key)
{
    // Once the screen is closing or leaving for the main menu, later keys of the
    // same frame have nothing left to choose.
    if (finished || nextScene)
        return;
    // A key already down when the screen appeared (Z held through the last
    // texts, and its auto-repeats) answers nothing: the end is read first.
    if (!Keyboard::pressedSince(key, openedAt))
        return;
    if (confirming) {
        // Escape takes the question back: the story's end stays on show.
        if (key == sf::Keyboard::Escape)
            confirming = false;
        else
            confirmation.onKeyPressed(key);
        return;
    }
    answers.onKeyPressed(key);
}

void EndingScene::leaveToMainMenu()
{
    MainMenuExit::leave(*this);
}
