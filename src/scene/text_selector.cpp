/*
 * Keeps a list of sf::Text lines, one of them coloured as selected. setLines builds the lines,
 * setPosition stacks them, and draw shows through SharpText each line that isLineShown allows.
 * onKeyPressed moves the selection one line at a time, plays a sound, and calls onSelect or
 * onActivate for the subclass.
 */
#include "scene/text_selector.hpp"

#include "audio/sound_board.hpp"
#include "base/keyboard.hpp"
#include "scene/shared_resources.hpp"
#include "scene/sharp_text.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/String.hpp>
#include <locale>

sf::Color selectedLineColor(180, 0, 0, 255);
sf::Color normalLineColor(0, 0, 0, 255);

namespace {
// A line with a hyphen at this position is hidden unless selected.
constexpr std::size_t hidingMarkPosition = 4;
}

TextSelector::TextSelector(float lineCharacterSize, float spacing)
    : characterSize(lineCharacterSize), lineSpacing(spacing)
{
}

void TextSelector::setLines(const std::vector<std::string>& texts)
{
    // An empty list returns before clearing, so the old lines and selection stay.
    if (texts.empty())
        return;
    lines.clear();
    selected = 0;
    lines.reserve(texts.size());
    for (const std::string& text : texts) {
        sf::Text line;
        if (gameFont)
            line.setFont(*gameFont);
        // The float size is truncated: 22.7 gives 22.
        line.setCharacterSize(static_cast<unsigned>(characterSize));
        // The bytes are decoded with the global locale, so how a non-ASCII name reads depends on
        // it.
        line.setString(sf::String(text, std::locale()));
        line.setFillColor(normalLineColor);
        lines.push_back(line);
    }
    lines.front().setFillColor(selectedLineColor);
}

void TextSelector::setPosition(float x, float y)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].setPosition(x, y + static_cast<float>(i) * characterSize * lineSpacing);
}

bool TextSelector::isLineShown(unsigned index) const
{
    if (index >= lines.size())
        return false;
    if (index == selected)
        return true;
    const sf::String& text = lines[index].getString();
    // Index 4 is the fifth character; a line of four characters or fewer is always shown.
    return text.getSize() <= hidingMarkPosition || text[hidingMarkPosition] != '-';
}

void TextSelector::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    for (unsigned i = 0; i < lines.size(); ++i)
        if (isLineShown(i))
            SharpText::draw(target, lines[i], states);
}

void TextSelector::onKeyPressed(sf::Keyboard::Key key)
{
    // An empty list has no line to report or move to.
    if (lines.empty())
        return;
    long target = static_cast<long>(selected);
    switch (key) {
    case sf::Keyboard::W:
    case sf::Keyboard::Up:
        --target;
        break;
    case sf::Keyboard::S:
    case sf::Keyboard::Down:
        ++target;
        break;
    case sf::Keyboard::Z:
    case sf::Keyboard::Enter:
        // A held key's repeats pick nothing: the line may have appeared under it.
        if (!Keyboard::isRepeat(key)) {
            SoundBoard::play(SoundEffect::MenuConfirm);
            onActivate(selected);
        }
        return;
    default:
        return;
    }
    // There is no wrapping: a step past either end plays the refuse sound and changes nothing.
    const bool atEnd = target < 0 || target >= static_cast<long>(lines.size());
    SoundBoard::play(atEnd ? SoundEffect::MenuRefuse : SoundEffect::MenuMove);
    if (atEnd)
        return;
    const unsigned next = static_cast<unsigned>(target);
    lines[selected].setFillColor(normalLineColor);
    lines[next].setFillColor(selectedLineColor);
    // onSelect runs before selected changes, so the subclass can still read the old line.
    onSelect(next);
    selected = next;
}
