#pragma once
#include <SFML/Graphics/Drawable.hpp>

// Something that is drawn and advanced by the frame time (scenes, the player, portraits).
class IGameElement : public sf::Drawable {
public:
    virtual void update(float dt) = 0;
};
