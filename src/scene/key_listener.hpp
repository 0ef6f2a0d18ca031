#pragma once
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Window/Keyboard.hpp>

// A drawable widget worked with key presses (button columns, text lists).
class IKeyListener : public sf::Drawable {
public:
    virtual void onKeyPressed(sf::Keyboard::Key key) = 0;
};
