/*
 * Lays out a column of Buttons and moves one selection among them with the keyboard. Derived menus
 * learn of choices through onActivate and onSelect. A selected value of -1 makes the column ignore
 * every key.
 */
#include "scene/button_set.hpp"

#include "audio/sound_board.hpp"
#include "base/keyboard.hpp"
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/String.hpp>
#include <locale>

ButtonSet::ButtonSet(const std::vector<std::string>& labels, float x, float y, float width, float totalHeight,
                     float buttonSpacing)
    : spacing(buttonSpacing)
{
    const float n = static_cast<float>(labels.size());
    // With 5 labels, a spacing of 0.25 and a height of 480, h = 480 / (4 * 0.25 + 5) = 80. Buttons
    // then start every 100 pixels.
    const float h = totalHeight / ((n - 1.f) * spacing + n);
    buttons.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        Button button;
        button.position = sf::Vector2f(x, y + (1.f + spacing) * static_cast<float>(i) * h);
        button.size = sf::Vector2f(width, h);
        button.highlighted = 0;
        button.label.setString(sf::String(labels[i], std::locale()));
        button.updateLayout();
        buttons.push_back(button);
    }
    // The first button is highlighted directly rather than through select. During base
    // construction, a call to onSelect would reach only ButtonSet's empty version anyway.
    if (!buttons.empty()) {
        buttons[0].highlighted = 1;
        buttons[0].updateLayout();
    }
    selected = 0;
}

void ButtonSet::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    for (const Button& button : buttons)
        target.draw(button, states);
}

void ButtonSet::onKeyPressed(sf::Keyboard::Key key)
{
    if (selected == -1)
        return;
    switch (key) {
    case sf::Keyboard::Z:
    case sf::Keyboard::Enter:
        // A held key's repeats pick nothing: the entry may have appeared under it.
        if (!Keyboard::isRepeat(key)) {
            SoundBoard::play(SoundEffect::MenuConfirm);
            onActivate(selected);
        }
        break;
    case sf::Keyboard::W:
    case sf::Keyboard::Up:
        moveSelection(-1);
        break;
    case sf::Keyboard::S:
    case sf::Keyboard::Down:
        moveSelection(+1);
        break;
    default:
        break;
    }
}

void ButtonSet::moveSelection(int delta)
{
    // Steps in the direction of delta past disabled buttons and stops at either end without
    // wrapping. For example, from 1 with buttons 2 to 4 disabled, Down refuses and the selection
    // stays.
    for (int candidate = selected + delta; candidate >= 0; candidate += delta) {
        if (candidate >= static_cast<int>(buttons.size()))
            break;
        if (buttons[static_cast<std::size_t>(candidate)].enabled) {
            select(candidate);
            SoundBoard::play(SoundEffect::MenuMove);
            return;
        }
    }
    SoundBoard::play(SoundEffect::MenuRefuse);
}

void ButtonSet::select(int index)
{
    // The previous selection is bounds-checked because it may be -1. The new index is not checked,
    // so callers must pass a valid one.
    if (selected >= 0 && selected < static_cast<int>(buttons.size())) {
        Button& previous = buttons[static_cast<std::size_t>(selected)];
        if (previous.highlighted) {
            previous.highlighted = 0;
            previous.updateLayout();
        }
    }
    Button& chosen = buttons[static_cast<std::size_t>(index)];
    if (!chosen.highlighted) {
        chosen.highlighted = 1;
        chosen.updateLayout();
    }
    selected = index;
    // Called after selected is updated, so the derived menu sees the new selection.
    onSelect(index);
}
