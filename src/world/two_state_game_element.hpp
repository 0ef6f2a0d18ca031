#pragma once
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

// Something of the world drawn in two layers around the player (the room and its actions).
class TwoStateGameElement {
public:
    virtual void drawFront(sf::RenderTarget& target, sf::RenderStates states) const = 0;
    virtual void drawBack(sf::RenderTarget& target, sf::RenderStates states) const = 0;
    virtual void update(float dt) = 0;

protected:
    ~TwoStateGameElement() = default;
};
