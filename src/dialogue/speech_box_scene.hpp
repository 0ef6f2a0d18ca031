#pragma once
#include "dialogue/basic_speech_scene.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

// A dialogue box at the bottom of the screen, drawn above the scene beneath it
// (normally the walking scene), playing the lines of an interaction. It closes
// itself when its sequence ends. The input line stands one line below the
// main text inside the box; the portrait stands on the box's top edge, at its
// left end.
class SpeechBoxScene final : public BasicSpeechScene {
public:
    explicit SpeechBoxScene(const std::vector<std::string>& lines, const SequenceOrigin& origin = {});

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    void layoutMainText(sf::Text& text) override;
    void layoutChoice(int index, sf::Text& text) override;
    void layoutEntryText(sf::Text& text) override;
    void placeFace(Face& portrait) override;
    void onSequenceEnd() override {}
    float rightEdge() const override;

    sf::Texture boxTexture;
    sf::Sprite boxSprite;

private:
    float boxLeft() const;
    float boxTop() const;
    // Where the row below the first line of the main text starts.
    float secondRowY() const;
};
