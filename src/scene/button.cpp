/*
 * Draws a menu button as three sprites cut from one shared two-row picture, with a caption centred
 * over the middle piece. updateLayout turns position, size, highlighted, the label string and
 * labelOffsetY into sprite rects, scales and positions. It must be rerun after any of these
 * change, because draw only shows what the last layout computed.
 */
#include "scene/button.hpp"

#include "base/asset_files.hpp"
#include "scene/shared_resources.hpp"
#include "scene/sharp_text.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cmath>

sf::Texture* buttonsTexture = nullptr;

Button::Button()
{
    // The first Button loads the picture once, and every button shares it.
    if (!buttonsTexture) {
        buttonsTexture = new sf::Texture;
        AssetFiles::loadTexture(*buttonsTexture, "Files/global/buttons.png");
    }
    leftPiece.setTexture(*buttonsTexture);
    rightPiece.setTexture(*buttonsTexture);
    middlePiece.setTexture(*buttonsTexture);
    if (gameFont)
        label.setFont(*gameFont);
    label.setFillColor(sf::Color(0, 0, 0, 255));
}

void Button::updateLayout()
{
    const sf::Vector2u pictureSize = buttonsTexture->getSize();
    const int W = static_cast<int>(pictureSize.x);
    // The picture holds two rows, so one row is half its height.
    const int r = static_cast<int>(pictureSize.y) / 2;
    const int row = highlighted ? 1 : 0;
    const int L = leftCapWidth[row];
    const int R = rightCapWidth[row];

    leftPiece.setTextureRect(sf::IntRect(0, row * r, L, r));
    rightPiece.setTextureRect(sf::IntRect(W - R, row * r, R, r));
    middlePiece.setTextureRect(sf::IntRect(L, row * r, W - L - R, r));

    // An empty picture has no rows: leave the pieces unscaled rather than divide by zero.
    const float k = r > 0 ? size.y / static_cast<float>(r) : 0.f;
    const int middleWidth = W - L - R;
    leftPiece.setScale(k, k);
    rightPiece.setScale(k, k);
    // Caps keep their aspect at scale k, and the middle stretches over what remains. For a 300 x
    // 80 button with r = 20, k is 4, so the normal caps take (7 + 5) * 4 = 48 pixels. On a picture
    // 100 pixels wide, the 88-pixel middle is then scaled by 252 / 88.
    middlePiece.setScale(middleWidth > 0 ? (size.x - static_cast<float>(L + R) * k) / static_cast<float>(middleWidth) : 0.f, k);

    leftPiece.setPosition(position.x, position.y);
    middlePiece.setPosition(position.x + static_cast<float>(L) * k, position.y);
    rightPiece.setPosition(position.x + size.x - static_cast<float>(R) * k, position.y);

    // The standard size, smaller only when the caption would not fit between the caps.
    const sf::FloatRect m = middlePiece.getGlobalBounds();
    // A string that differs from the last one shown was set by the caller as a new caption.
    // Otherwise the full caption is kept, so a cut-short string is never fitted again as if it
    // were whole.
    if (label.getString() != captionShown)
        caption = label.getString();
    // For example, 0.3 * 80 gives a character size of 24.
    const unsigned described = static_cast<unsigned>(labelSizeFactor * size.y);
    if (m.width > 0.f)
        SharpText::fitWithin(label, caption, described, m.width, std::min(described, SharpText::legibleSize));
    else
        label.setCharacterSize(described);
    captionShown = label.getString();
    const sf::FloatRect t = label.getLocalBounds();
    // On whole pixels: a caption between two pixels is drawn blurred over both.
    label.setPosition(std::round(m.left + (m.width - t.width) / 2.f),
                      std::round(m.top + (m.height - t.height) / 2.f + labelOffsetY));
}

void Button::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    // The middle is drawn first, so the caps cover its ends.
    target.draw(middlePiece, states);
    target.draw(leftPiece, states);
    target.draw(rightPiece, states);
    SharpText::draw(target, label, states);
}
