#pragma once
#include "scene/scene.hpp"

// A scene whose design area is scaled uniformly and centred in the window (letterboxed).
class VideoLikeScene : public Scene {
public:
    void onResize(unsigned width, unsigned height) override;

    // The transform that fits the design area centred into a window of that size.
    static sf::Transform centredFit(float width, float height);
};
