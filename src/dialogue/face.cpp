/*
 * Loads the sheet once and splits it into two frames, each half its width, then shows one frame at
 * a time through the sprite's texture rectangle. update counts time only while talking and flips
 * between frames 0 and 1 each time the timer passes 0.1 s. stopTalking returns to frame 0 and
 * clears the timer.
 */
#include "dialogue/face.hpp"

#include "base/asset_files.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace {
constexpr float frameTime = 0.1f;
}

Face::Face(const std::string& name)
{
    AssetFiles::loadTexture(texture, "Files/characters/" + name + "_face.png");
    sprite.setTexture(texture);
    // The origin comes from the width alone: the middle of a frame's bottom edge when frames are square.
    const int width = static_cast<int>(texture.getSize().x);
    // For a sheet 200 pixels wide, frames are 100 wide and the origin is (50, 100).
    sprite.setOrigin(static_cast<float>(width / 4), static_cast<float>(width / 2));
    showFrame(0);
}

void Face::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(sprite, states);
}

void Face::update(float dt)
{
    if (!talking)
        return;
    frameTimer += dt;
    if (frameTimer > frameTime) {
        frame = (frame + 1) % 2;
        // Subtracting instead of zeroing carries any overshoot into the next frame.
        frameTimer -= frameTime;
        showFrame(frame);
    }
}

void Face::stopTalking()
{
    showFrame(0);
    frame = 0;
    frameTimer = 0.f;
    talking = false;
}

void Face::showFrame(int index)
{
    const int frameWidth = static_cast<int>(texture.getSize().x) / 2;
    sprite.setTextureRect({index * frameWidth, 0, frameWidth, static_cast<int>(texture.getSize().y)});
}
