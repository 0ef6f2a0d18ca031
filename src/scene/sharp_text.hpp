#pragma once
#include <SFML/Graphics/RenderStates.hpp>

namespace sf {
class RenderTarget;
class Text;
}

// Draws the texts of a scene so that their letters stay sharp in a window of any size.
// A scene's fit scales its 800 x 600 design area uniformly; a text scaled with it is
// drawn from letters made at the design size, and shrinking or stretching those turns
// the pixel font to mush. Under a uniform scale other than 1, SharpText writes the text
// afresh at the character size it takes on screen, on whole window pixels: it starts
// where the scaled text starts, on the same baseline, and never reaches further right
// or lower than the scaled text, so it stays inside whatever box was made for it.
// At scale 1 (an 800 x 600 window, or the design height in a wide one) and under any
// other transform it draws exactly as target.draw(text, states) does.
class SharpText final {
public:
    static void draw(sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states);

    // The uniform scale from the text's own units to window pixels, or 0 when the
    // mapping is not a uniform scale with a translation (rotated, mirrored, stretched).
    static float pixelScale(const sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states);

    // The character size a text of `size` is written in at `scale`: the scaled size
    // rounded, made smaller while the text would reach past its scaled extent.
    static unsigned sharpSize(const sf::Text& text, float scale);
};
