#pragma once
#include "scene/key_listener.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Text.hpp>
#include <string>
#include <vector>

// The colour of the selected line of every text list (dark red) and of the other lines (black).
extern sf::Color selectedLineColor;
extern sf::Color normalLineColor;

// A vertical list of text lines with one selected line, worked with the
// keyboard: W/Up and S/Down move the selection without wrapping, Z/Enter
// reports the selected line to onActivate. A line whose fifth character is
// "-" (an empty inventory slot) is drawn only while it is selected.
class TextSelector : public IKeyListener {
public:
    TextSelector(float characterSize, float lineSpacing);
    ~TextSelector() override = default;

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void onKeyPressed(sf::Keyboard::Key key) override;
    // The selection is about to move to `index` (`selected` still holds the old line).
    virtual void onSelect(unsigned /*index*/) {}
    virtual void onActivate(unsigned index) = 0;

    // Replaces the lines and selects the first, without calling onSelect. An
    // empty list changes nothing. The lines still need setPosition.
    void setLines(const std::vector<std::string>& texts);
    // Puts the first line's top-left corner at (x, y) and the others below it,
    // characterSize * lineSpacing apart.
    void setPosition(float x, float y);

    // Whether draw shows the line at `index` (false for a hidden, unselected line).
    bool isLineShown(unsigned index) const;

    std::vector<sf::Text> lines;
    float characterSize;
    float lineSpacing;
    unsigned selected = 0;
};
