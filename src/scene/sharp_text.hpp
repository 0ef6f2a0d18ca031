#pragma once
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/System/String.hpp>

namespace sf {
class Font;
class RenderTarget;
class Text;
}

// Draws the texts of a scene so that their letters stay sharp in a window of any size.
// A scene's fit scales its 800 x 600 design area uniformly; a text scaled with it is
// drawn from letters made at the design size, and shrinking or stretching those turns
// the pixel font to mush. Under a uniform scale other than 1, SharpText writes the text
// afresh at the character size it takes on screen, on whole window pixels: it starts
// where the scaled text starts, on the same baseline, at a size whose letters advance
// no further, taken together, than the scaled ones, so the text keeps to the place
// made for it (within a pixel or so for any one line).
// At scale 1 (an 800 x 600 window, or the design height in a wide one) and under any
// other transform it draws exactly as target.draw(text, states) does.
class SharpText final {
public:
    static void draw(sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states);

    // The uniform scale from the text's own units to window pixels, or 0 when the
    // mapping is not a uniform scale with a translation (rotated, mirrored, stretched).
    static float pixelScale(const sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states);

    // The character size a text of `size` is written in at `scale`: the scaled size
    // rounded, made smaller until the printable letters together advance no further
    // than they do scaled and lines lie no further apart. It depends on the size alone,
    // not on the words, so a dialogue line keeps its size while its letters appear.
    static unsigned sharpSize(const sf::Font& font, unsigned size, float scale);

    // The font's own pixel size: one dot of the pixel font to a pixel, every stroke sharp.
    // Between it and the sizes the screens are designed in, the dots fall on fractions of
    // pixels and wide letters such as W run together into bars.
    static constexpr unsigned legibleSize = 16;
    // What a player expects of a name too wide for its place (the save pop-up, a button
    // of the save list): the text gets `whole` at `size` when it stays within `width`
    // design units there; else at `smallest` (no size between, see legibleSize); and if it
    // is still too wide, it is cut after the last letter that fits with "..." after it.
    static void fitWithin(sf::Text& text, const sf::String& whole, unsigned size, float width,
                          unsigned smallest = legibleSize);
};
