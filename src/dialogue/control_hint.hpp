#pragma once
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// A small pixel-art arrowhead that tells the player which key goes on: the
// down-pointing one after a complete dialogue text ("Z shows the next page"),
// the left and right ones beside choices nothing is selected of yet ("Left or
// Right picks one"). It is drawn in dots as heavy as the strokes of the
// dialogue's letters, and bobs one dot toward where it points and back, so it
// reads as waiting. draw changes nothing.
class ControlHint final : public sf::Drawable {
public:
    enum class Pointing { Down, Left, Right };

    explicit ControlHint(Pointing pointing = Pointing::Down);

    // Starts the bob afresh (the hint has just appeared).
    void restart();
    void update(float dt);
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    // Where it stands at rest: its top-left corner, in design units.
    void setPosition(sf::Vector2f position) { rest = position; }
    // The area it covers now, bob included.
    sf::FloatRect bounds() const;

    static constexpr float dot = 2.f;           // a stroke of the dialogue's letters, in design units
    // Seconds at rest, then one dot further on: long rests, so that a screen with a
    // waiting hint still stands still most of the time.
    static constexpr float restTime = 1.2f;
    static constexpr float bobTime = 0.3f;

    Pointing pointing;
    sf::Color colour = sf::Color::Black;

private:
    sf::Vector2f offset() const;

    sf::Vector2f rest;
    float clock = 0.f;
};
