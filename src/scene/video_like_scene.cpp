#include "scene/video_like_scene.hpp"

namespace {
// The float nearest 4/3: windows narrower than the design area fit by width.
constexpr float designAspect = 1.3333334f;
}

sf::Transform VideoLikeScene::centredFit(float w, float h)
{
    sf::Transform fit;
    fit.scale(800.f / w, 600.f / h);
    const float s = (w / h < designAspect) ? w / 800.f : h / 600.f;
    fit.scale(s, s, w / 2.f, h / 2.f);
    fit.translate((w - 800.f) / 2.f, (h - 600.f) / 2.f);
    return fit;
}

void VideoLikeScene::onResize(unsigned width, unsigned height)
{
    transform = centredFit(static_cast<float>(width), static_cast<float>(height));
}
