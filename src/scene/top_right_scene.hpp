#pragma once
#include "scene/scene.hpp"

// A scene whose design area is scaled uniformly and anchored to the window's top-right corner.
class TopRightScene : public Scene {
public:
    void onResize(unsigned width, unsigned height) override;

    static sf::Transform topRightFit(float width, float height);
};
