#pragma once
#include "scene/button.hpp"
#include "scene/key_listener.hpp"

#include <string>
#include <vector>

// A column of buttons worked with the keyboard: W/Up and S/Down move the
// selection over enabled buttons without wrapping, Z/Enter activates it.
// Each menu derives from it and says what its buttons do.
class ButtonSet : public IKeyListener {
public:
    // n labels fill totalHeight from y down: buttons of height
    // totalHeight / ((n - 1) * spacing + n), gaps of spacing * height.
    ButtonSet(const std::vector<std::string>& labels, float x, float y, float width, float totalHeight, float spacing);
    ~ButtonSet() override = default;

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void onKeyPressed(sf::Keyboard::Key key) override;
    virtual void onActivate(int index) = 0;
    virtual void onSelect(int /*index*/) {}

    // Moves the selection by +1 or -1 to the next enabled button, if there is one.
    void moveSelection(int delta);
    // Moves the selection to `index` at once (highlights, then onSelect).
    void select(int index);

    int selected = 0;
    float spacing = 0.f;
    std::vector<Button> buttons;
};
