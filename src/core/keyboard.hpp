#pragma once
#include <SFML/Window/Keyboard.hpp>
#include <functional>

// The one place the game polls held keys (walking, dialogue). Tests swap the
// real keyboard for a fake one; an empty source restores the real keyboard.
class Keyboard final {
public:
    using Source = std::function<bool(sf::Keyboard::Key)>;

    static bool isKeyPressed(sf::Keyboard::Key key);
    static void setSource(Source source);
};
