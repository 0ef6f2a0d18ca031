#pragma once
#include <SFML/System/Vector2.hpp>

class Room;

// Where the player's body meets the room: the feet that collide with the cell
// shapes, and the rules of what the player reaches from where it stands. The
// player, the spots, the passages and the tools all ask here, so they never
// disagree about where the player fits or what it reaches.
namespace Reach {
// The feet: a box 0.9 cells wide and 0.3 deep whose bottom middle is the
// player's position. Its four corners collide, in this order.
constexpr float feetHalfWidth = 0.45f;
constexpr float feetDepth = 0.3f;
constexpr float footprint[4][2] = {
    {-feetHalfWidth, 0.f}, {feetHalfWidth, 0.f}, {-feetHalfWidth, -feetDepth}, {feetHalfWidth, -feetDepth}};

// May the player stand with its feet at (x, y): every corner of the feet on a walkable point.
bool feetFit(const Room& room, float x, float y);
}
