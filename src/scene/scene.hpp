#pragma once
#include "scene/game_element.hpp"

#include <SFML/Graphics/Transform.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <cstdint>
#include <memory>

// One screen of the game. A scene lays itself out on an 800 x 600 design area
// and talks back to the Game only through its own `finished` and `nextScene`
// (or the requests on `theGame`); the Game applies them at the end of a frame.
class Scene : public IGameElement {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene() override = default;

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override = 0;
    void update(float dt) override = 0;
    virtual void onEnter() {}
    virtual void onReturn() {}
    virtual void onKeyPressed(sf::Keyboard::Key) {}
    virtual void onMouseButtonPressed(sf::Mouse::Button, int, int) {}
    virtual void onTextEntered(std::uint32_t) {}
    virtual void onResize(unsigned width, unsigned height) = 0;
    virtual void onFocusLost() {}
    // True when this scene, drawn with its transform, hides everything `target`
    // shows: what lies beneath need not be cleared or drawn.
    virtual bool coversWindow(const sf::RenderTarget&) const { return false; }
    // True while typed letters are text (a name being entered), so M does not mute.
    virtual bool takesTypedText() const { return false; }

    std::unique_ptr<Scene> nextScene;   // handed to the Game when placed
    bool finished = false;
    bool isOverlay = false;
    bool inThumbnail = false;
    sf::Transform transform;
};
