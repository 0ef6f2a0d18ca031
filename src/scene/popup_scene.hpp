#pragma once
#include "scene/top_right_scene.hpp"

// A notification that slides in from the right edge, rests, slides out and
// then finishes. Subclasses draw their content with x = 0 at the pop-up's left edge.
class PopupScene : public TopRightScene {
public:
    PopupScene();

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float dt) override;
    virtual void drawContent(sf::RenderTarget& target, sf::RenderStates states) const = 0;

    static float ease(float u);

    float slideOffset = 0.f;
    float elapsed = 0.f;
    float slideDistance = 300.f;
    float slideInTime = 0.3f;
    float holdTime = 1.0f;
    float slideOutTime = 0.2f;
};
