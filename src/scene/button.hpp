#pragma once
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <string>

namespace sf { class Texture; }

// The picture every button is cut from: two rows (normal, highlighted), each a
// left cap, a stretched middle and a right cap. Loaded by the first Button.
extern sf::Texture* buttonsTexture;

// One button of a menu column: the stretched picture with a centred caption.
class Button final : public sf::Drawable {
public:
    Button();

    // Recomputes the three pieces and the caption from position, size and highlighted.
    void updateLayout();
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    // Left and right cap widths in picture pixels, by row (0 normal, 1 highlighted).
    static constexpr int leftCapWidth[2] = {7, 3};
    static constexpr int rightCapWidth[2] = {5, 9};
    // A caption wider than the middle piece shrinks, down to a legible size, and is then
    // cut short (SharpText::fitWithin); the whole caption is kept for the next layout.

    sf::Vector2f position;
    sf::Vector2f size;
    std::uint8_t highlighted = 0;
    bool enabled = true;
    sf::Sprite leftPiece;
    sf::Sprite rightPiece;
    sf::Sprite middlePiece;
    sf::Text label;
    float labelSizeFactor = 0.3f;
    float labelOffsetY = 5.0f;

private:
    // The caption as set on the label, and as the last layout showed it (perhaps cut).
    sf::String caption;
    sf::String captionShown;
};
