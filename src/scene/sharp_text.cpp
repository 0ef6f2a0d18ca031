/*
 * Redraws a text at its on-screen character size instead of scaling letters made at the design
 * size. pixelScale finds the uniform scale to window pixels, and sharpSize finds a size, at most
 * the scaled one rounded, whose letters stay within the scaled text's advance and line spacing.
 * draw places that copy on whole pixels, and fitWithin shrinks or cuts a string to a width.
 */
#include "scene/sharp_text.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace {

// Design units to window pixels through the target's view and viewport.
sf::Transform viewToPixels(const sf::RenderTarget& target)
{
    const sf::View& view = target.getView();
    const sf::IntRect port = target.getViewport(view);
    sf::Transform toPixels;
    toPixels.translate(static_cast<float>(port.left) + static_cast<float>(port.width) / 2.f,
                       static_cast<float>(port.top) + static_cast<float>(port.height) / 2.f);
    // The view's transform maps to -1..1 with y up; this spreads that square over the viewport in
    // pixels with y down.
    toPixels.scale(static_cast<float>(port.width) / 2.f, -static_cast<float>(port.height) / 2.f);
    return toPixels * view.getTransform();
}

sf::Transform textToPixels(const sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states)
{
    return viewToPixels(target) * states.transform * text.getTransform();
}

// A relative tolerance: entries within 1e-4 of sx count as equal, and shears below it count as
// none.
constexpr float sameScale = 1e-4f;
// The letters the game's texts are made of (printable ASCII, as names are typed).
constexpr std::uint32_t firstLetter = 32, lastLetter = 126;

} // namespace

float SharpText::pixelScale(const sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states)
{
    const sf::Transform toPixels = textToPixels(target, text, states);
    const float* m = toPixels.getMatrix();
    const float sx = m[0], shearY = m[1], shearX = m[4], sy = m[5];
    // Entries 0 and 5 are the x and y scales, 1 and 4 the shears; a non-positive or unequal scale
    // or any shear means no uniform scale.
    if (sx <= 0.f || std::fabs(shearX) > sameScale * sx || std::fabs(shearY) > sameScale * sx ||
        std::fabs(sx - sy) > sameScale * sx)
        return 0.f;
    return sx;
}

unsigned SharpText::sharpSize(const sf::Font& font, unsigned size, float scale)
{
    // Asked for every text of every frame at the same few sizes: remembered once found.
    static std::map<std::tuple<const sf::Font*, unsigned, float>, unsigned> known;
    const auto key = std::make_tuple(&font, size, scale);
    const auto found = known.find(key);
    if (found != known.end())
        return found->second;

    const float lineSpacing = font.getLineSpacing(size) * scale;
    // Size 22 at scale 1.5 starts at 33 and steps down until letters and line spacing fit; 1 is
    // taken even when it does not fit.
    unsigned sharp = std::max(1u, static_cast<unsigned>(std::lround(static_cast<float>(size) * scale)));
    for (; sharp > 1; --sharp) {
        float written = 0.f, scaled = 0.f;
        for (std::uint32_t letter = firstLetter; letter <= lastLetter; ++letter) {
            written += font.getGlyph(letter, sharp, false).advance;
            scaled += font.getGlyph(letter, size, false).advance * scale;
        }
        if (written <= scaled + 0.01f && font.getLineSpacing(sharp) <= lineSpacing + 0.01f)
            break;
    }
    known.emplace(key, sharp);
    return sharp;
}

void SharpText::draw(sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states)
{
    const float scale = pixelScale(target, text, states);
    if (scale == 0.f || std::fabs(scale - 1.f) < sameScale || !text.getFont()) {
        target.draw(text, states);
        return;
    }
    const unsigned size = sharpSize(*text.getFont(), text.getCharacterSize(), scale);
    sf::Text sharp(text);
    sharp.setCharacterSize(size);
    sharp.setOutlineThickness(text.getOutlineThickness() * scale);
    sharp.setPosition(0.f, 0.f);
    sharp.setOrigin(0.f, 0.f);
    sharp.setScale(1.f, 1.f);
    sharp.setRotation(0.f);

    const sf::Transform toPixels = textToPixels(target, text, states);
    const sf::Vector2f start = toPixels.transformPoint(0.f, 0.f);
    // The baseline lies one character size below the origin, so moving down by the difference
    // keeps it: 22 at 1.5 is 33 pixels, written at 31, drop 2.
    const float drop = static_cast<float>(text.getCharacterSize()) * scale - static_cast<float>(size);
    sf::RenderStates onPixels(states);
    // The inverse turns the view back into pixels, so the rounded start puts the copy on whole
    // pixels; states.transform is already folded into start.
    onPixels.transform = viewToPixels(target).getInverse();
    onPixels.transform.translate(std::round(start.x), std::round(start.y + drop));
    target.draw(sharp, onPixels);
}

void SharpText::fitWithin(sf::Text& text, const sf::String& whole, unsigned size, float width, unsigned smallest)
{
    const auto fits = [&] {
        const sf::FloatRect bounds = text.getLocalBounds();
        return bounds.left + bounds.width <= width;
    };
    text.setString(whole);
    text.setCharacterSize(size);
    if (!fits() && size > smallest)
        text.setCharacterSize(smallest);
    // A width of zero or less is not cut: the whole text stays at the smaller size.
    if (fits() || width <= 0.f)
        return;
    // The font's own ellipsis stands at mid-height; three full stops sit on the line, as a
    // reader of Latin letters expects.
    const sf::String cut = "...";
    // Drops one more letter each round, beginning with the last; if none fits, the text ends as
    // "..." alone.
    for (std::size_t kept = whole.getSize(); kept-- > 0;) {
        text.setString(whole.substring(0, kept) + cut);
        if (fits())
            return;
    }
}
