/*
 * Plays a named sequence file in a full-window speech scene: the constructor turns the name into a
 * path for BasicSpeechScene, sets the colours, then places the main text, choice row, entry text
 * and portrait at fixed window positions.
 */
#include "dialogue/speech_cut_scene.hpp"

namespace {
constexpr float textSpacing = 1.6f;
constexpr unsigned textSize = 26;
constexpr float textRowY = 460.f;
}

std::string SpeechCutScene::sequencePath(const std::string& name)
{
    return "Files/sequences/" + name + ".txt";
}

SpeechCutScene::SpeechCutScene(const std::string& name) : BasicSpeechScene(sequencePath(name))
{
    inThumbnail = true;
    normalColour = sf::Color(200, 200, 200, 255);
    highlightColour = sf::Color(255, 0, 0, 255);
    // The colours are set first because each layout call styles its text with normalColour.
    layoutMainText(mainText);
    layoutEntryText(entryText);
}

void SpeechCutScene::layoutMainText(sf::Text& text)
{
    styleText(text, {100.f, 350.f}, textSpacing, textSize, normalColour);
    text.setString("");
}

void SpeechCutScene::layoutChoice(int index, sf::Text& text)
{
    // Choices share 600 pixels evenly; with 3 choices the spacing is 200, so choice 1 starts at x
    // 325.
    const float spacing = 600.f / static_cast<float>(choiceCount());
    styleText(text, {spacing * static_cast<float>(index) + 100.f + 25.f, textRowY}, textSpacing, textSize,
              normalColour);
}

void SpeechCutScene::layoutEntryText(sf::Text& text)
{
    styleText(text, {150.f, textRowY}, textSpacing, textSize, normalColour);
}

void SpeechCutScene::placeFace(Face& portrait)
{
    portrait.sprite.setPosition(400.f, 225.f);
    portrait.sprite.setScale(3.f, 3.f);
}
