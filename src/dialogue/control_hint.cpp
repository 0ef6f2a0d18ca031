/*
 * Draws the arrowhead as one quad per row of dots, three rows of 5, 3 and 1 dots, turned for the
 * side directions. update advances a clock that wraps every restTime + bobTime seconds, and offset
 * reads that clock: no shift for the first 1.2 s, then one dot toward where the arrow points for
 * the last 0.3 s. bounds and draw both add that offset to the rest position, so bounds always
 * matches what is drawn at that moment. restart zeroes the clock, so a newly shown hint begins at
 * rest.
 */
#include "dialogue/control_hint.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <cmath>

namespace {

// The arrowhead pointing down, row by row: 5 dots, 3, 1 (a triangle 5 dots wide, 3 high).
constexpr int rows = 3;
constexpr int widest = 5;

} // namespace

ControlHint::ControlHint(Pointing direction) : pointing(direction) {}

void ControlHint::restart()
{
    clock = 0.f;
}

void ControlHint::update(float dt)
{
    // fmod keeps the clock within [0, 1.5): a clock of 1.45 plus a dt of 0.1 gives 0.05, which is
    // back at rest.
    clock = std::fmod(clock + dt, restTime + bobTime);
}

sf::Vector2f ControlHint::offset() const
{
    if (clock < restTime)
        return {0.f, 0.f};
    switch (pointing) {
    case Pointing::Down: return {0.f, dot};
    case Pointing::Left: return {-dot, 0.f};
    case Pointing::Right: return {dot, 0.f};
    }
    return {0.f, 0.f};
}

sf::FloatRect ControlHint::bounds() const
{
    const bool down = pointing == Pointing::Down;
    const sf::Vector2f at = rest + offset();
    // A downward head is 5 dots wide and 3 high (10 x 6 design units); the side heads swap these
    // to 6 x 10.
    return {at.x, at.y, (down ? widest : rows) * dot, (down ? rows : widest) * dot};
}

void ControlHint::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    sf::VertexArray quads(sf::Quads);
    const sf::Vector2f at = rest + offset();
    // Row r of the downward head spans dots r .. widest-1-r; the side heads are the same turned.
    for (int r = 0; r < rows; ++r) {
        // Row r starts r dots in and is 5 - 2r dots long: row 0 spans dots 0..4, row 1 spans 1..3,
        // and row 2 is dot 2 alone, centred under the widest row.
        const float from = static_cast<float>(r) * dot, length = static_cast<float>(widest - 2 * r) * dot;
        sf::FloatRect piece;
        switch (pointing) {
        case Pointing::Down: piece = {at.x + from, at.y + static_cast<float>(r) * dot, length, dot}; break;
        case Pointing::Right: piece = {at.x + static_cast<float>(r) * dot, at.y + from, dot, length}; break;
        case Pointing::Left:
            // The left head mirrors the right: its one-dot row sits in column 0 and its widest row
            // in column 2.
            piece = {at.x + static_cast<float>(rows - 1 - r) * dot, at.y + from, dot, length};
            break;
        }
        quads.append(sf::Vertex({piece.left, piece.top}, colour));
        quads.append(sf::Vertex({piece.left + piece.width, piece.top}, colour));
        quads.append(sf::Vertex({piece.left + piece.width, piece.top + piece.height}, colour));
        quads.append(sf::Vertex({piece.left, piece.top + piece.height}, colour));
    }
    target.draw(quads, states);
}
