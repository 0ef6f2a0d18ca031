/*
 * Scales the design area uniformly into any window and pins it to the top-right corner.
 */
#include "scene/top_right_scene.hpp"

namespace {
constexpr float designAspect = 1.3333334f;
}

sf::Transform TopRightScene::topRightFit(float w, float h)
{
    sf::Transform fit;
    fit.scale(800.f / w, 600.f / h);
    // Shifts by half the spare bar towards the top in tall windows or the right in wide ones: in a
    // 1600 x 600 window, design x 0..800 lands on view x 400..800, the right half.
    if (w / h < designAspect)
        fit.translate(0.f, (w * 600.f / 800.f - h) / 2.f);
    else
        fit.translate((w - h * 800.f / 600.f) / 2.f, 0.f);
    const float s = (w / h < designAspect) ? w / 800.f : h / 600.f;
    fit.scale(s, s, w / 2.f, h / 2.f);
    fit.translate((w - 800.f) / 2.f, (h - 600.f) / 2.f);
    return fit;
}

void TopRightScene::onResize(unsigned width, unsigned height)
{
    transform = topRightFit(static_cast<float>(width), static_cast<float>(height));
}
