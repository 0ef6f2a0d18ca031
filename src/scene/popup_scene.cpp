/*
 * Times a pop-up: update turns elapsed time into slideOffset through slide-in, hold and slide-out,
 * then sets finished; draw puts the content's left edge at 800 - slideOffset.
 */
#include "scene/popup_scene.hpp"

#include <SFML/Graphics/RenderStates.hpp>

PopupScene::PopupScene()
{
    isOverlay = true;
    inThumbnail = false;
}

float PopupScene::ease(float u)
{
    if (u <= 0.5f)
        return u;
    // Past the middle the curve slows to a stop: u = 0.75 gives 0.875, u = 1 gives 1.
    return 0.5f + 2.f * (u - 0.5f) * (1.5f - u);
}

void PopupScene::update(float dt)
{
    const float t = elapsed;
    if (t < slideInTime)
        slideOffset = slideDistance * ease(t / slideInTime);
    else if (t - slideInTime < holdTime)
        slideOffset = slideDistance;
    else if (t - slideInTime - holdTime < slideOutTime)
        slideOffset = slideDistance * ease((slideInTime + holdTime + slideOutTime - t) / slideOutTime);
    else
        finished = true;
    elapsed = t + dt;
}

void PopupScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform.translate(800.f - slideOffset, 0.f);
    drawContent(target, states);
}
