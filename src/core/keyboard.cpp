#include "core/keyboard.hpp"

namespace {
Keyboard::Source& source()
{
    static Keyboard::Source current;
    return current;
}
}

bool Keyboard::isKeyPressed(sf::Keyboard::Key key)
{
    if (source())
        return source()(key);
    return sf::Keyboard::isKeyPressed(key);
}

void Keyboard::setSource(Source newSource)
{
    source() = std::move(newSource);
}
