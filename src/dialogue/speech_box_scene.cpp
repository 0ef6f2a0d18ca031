#include "dialogue/speech_box_scene.hpp"

#include "base/asset_files.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace {
constexpr float boxScale = 0.8f;
constexpr float textSpacing = 1.5f;
constexpr unsigned textSize = 25;
constexpr float faceScale = 3.f;
constexpr float faceInset = 20.f;  // from the box's left edge to the portrait's left edge
}

SpeechBoxScene::SpeechBoxScene(const std::vector<std::string>& lines, const SequenceOrigin& origin)
    : BasicSpeechScene(lines, origin)
{
    inThumbnail = true;
    AssetFiles::loadTexture(boxTexture, "Files/global/speech_box.png");
    boxSprite.setTexture(boxTexture, true);
    const sf::Vector2u size = boxTexture.getSize();
    boxSprite.setOrigin(static_cast<float>(size.x / 2), static_cast<float>(size.y));
    boxSprite.setScale(boxScale, boxScale);
    boxSprite.setPosition(400.f, 600.f);
    normalColour = sf::Color(0, 0, 0, 255);
    highlightColour = sf::Color(128, 0, 0, 255);
    layoutMainText(mainText);
    layoutEntryText(entryText);
}

float SpeechBoxScene::boxLeft() const
{
    return 400.f - static_cast<float>(boxTexture.getSize().x) * boxScale * 0.5f;
}

float SpeechBoxScene::boxTop() const
{
    return 600.f - static_cast<float>(boxTexture.getSize().y) * boxScale;
}

float SpeechBoxScene::rightEdge() const
{
    // As far in from the box's right edge as the text starts from its left edge.
    return boxLeft() + static_cast<float>(boxTexture.getSize().x) * boxScale - 25.f;
}

float SpeechBoxScene::secondRowY() const
{
    return mainText.getPosition().y +
           (static_cast<float>(mainText.getCharacterSize()) * mainText.getLineSpacing() + 10.f);
}

void SpeechBoxScene::layoutMainText(sf::Text& text)
{
    styleText(text, {boxLeft() + 25.f, boxTop() + 35.f}, textSpacing, textSize, normalColour);
    text.setString("");
}

void SpeechBoxScene::layoutChoice(int index, sf::Text& text)
{
    const float count = static_cast<float>(choiceCount());
    const float width = mainText.getLocalBounds().width;
    const float x = mainText.getPosition().x + 15.f + (static_cast<float>(index) / count) * width;
    styleText(text, {x, secondRowY()}, textSpacing, textSize, normalColour);
}

void SpeechBoxScene::layoutEntryText(sf::Text& text)
{
    // The answer is typed on the row below the prompt, where choices would stand.
    styleText(text, {mainText.getPosition().x + 15.f, secondRowY()}, textSpacing, textSize, normalColour);
}

void SpeechBoxScene::placeFace(Face& portrait)
{
    // The speaker stands on the box's top edge, near its left end.
    const float frameWidth = static_cast<float>(portrait.texture.getSize().x / 2) * faceScale;
    portrait.sprite.setPosition(boxLeft() + faceInset + frameWidth / 2.f, boxTop());
    portrait.sprite.setScale(faceScale, faceScale);
}

void SpeechBoxScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(boxSprite, states);
    BasicSpeechScene::draw(target, states);
}
