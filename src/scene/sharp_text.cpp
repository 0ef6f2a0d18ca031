#include "scene/sharp_text.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <cmath>

namespace {

// Design units to window pixels through the target's view and viewport.
sf::Transform viewToPixels(const sf::RenderTarget& target)
{
    const sf::View& view = target.getView();
    const sf::IntRect port = target.getViewport(view);
    sf::Transform toPixels;
    toPixels.translate(static_cast<float>(port.left) + static_cast<float>(port.width) / 2.f,
                       static_cast<float>(port.top) + static_cast<float>(port.height) / 2.f);
    toPixels.scale(static_cast<float>(port.width) / 2.f, -static_cast<float>(port.height) / 2.f);
    return toPixels * view.getTransform();
}

sf::Transform textToPixels(const sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states)
{
    return viewToPixels(target) * states.transform * text.getTransform();
}

constexpr float sameScale = 1e-4f;

} // namespace

float SharpText::pixelScale(const sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states)
{
    const float* m = textToPixels(target, text, states).getMatrix();
    const float sx = m[0], shearY = m[1], shearX = m[4], sy = m[5];
    if (sx <= 0.f || std::fabs(shearX) > sameScale * sx || std::fabs(shearY) > sameScale * sx ||
        std::fabs(sx - sy) > sameScale * sx)
        return 0.f;
    return sx;
}

unsigned SharpText::sharpSize(const sf::Text& text, float scale)
{
    const sf::FloatRect whole = text.getLocalBounds();
    const float right = (whole.left + whole.width) * scale + 0.5f;
    const float bottom = (whole.top + whole.height) * scale + 0.5f;
    const float wanted = static_cast<float>(text.getCharacterSize()) * scale;
    sf::Text probe(text);
    unsigned size = std::max(1u, static_cast<unsigned>(std::lround(wanted)));
    for (; size > 1; --size) {
        probe.setCharacterSize(size);
        probe.setOutlineThickness(text.getOutlineThickness() * scale);
        const sf::FloatRect b = probe.getLocalBounds();
        // Written lower by the difference of sizes, so that the baselines meet.
        const float drop = wanted - static_cast<float>(size);
        if (b.left + b.width <= right && b.top + b.height + drop <= bottom)
            break;
    }
    return size;
}

void SharpText::draw(sf::RenderTarget& target, const sf::Text& text, const sf::RenderStates& states)
{
    const float scale = pixelScale(target, text, states);
    if (scale == 0.f || std::fabs(scale - 1.f) < sameScale || !text.getFont()) {
        target.draw(text, states);
        return;
    }
    const unsigned size = sharpSize(text, scale);
    sf::Text sharp(text);
    sharp.setCharacterSize(size);
    sharp.setOutlineThickness(text.getOutlineThickness() * scale);
    sharp.setPosition(0.f, 0.f);
    sharp.setOrigin(0.f, 0.f);
    sharp.setScale(1.f, 1.f);
    sharp.setRotation(0.f);

    const sf::Transform toPixels = textToPixels(target, text, states);
    const sf::Vector2f start = toPixels.transformPoint(0.f, 0.f);
    const float drop = static_cast<float>(text.getCharacterSize()) * scale - static_cast<float>(size);
    sf::RenderStates onPixels(states);
    onPixels.transform = viewToPixels(target).getInverse();
    onPixels.transform.translate(std::round(start.x), std::round(start.y + drop));
    target.draw(sharp, onPixels);
}
