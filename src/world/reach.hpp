#pragma once
#include <SFML/System/Vector2.hpp>
#include <optional>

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

// The cell the player stands on: the one that holds its position (the bottom
// middle of the feet), by integer parts.
sf::Vector2i standingCell(float x, float y);

// The cell that Z reaches from feet at (x, y) facing `facing` (one step: (0, 1)
// down, (0, -1) up, (-1, 0) left, (1, 0) right), anywhere on the cell the player
// stands on: that cell itself when it is partly solid and its solid part lies
// ahead of the feet, else the next cell that way when it is not wholly free.
// The player need not walk up against what it faces. None when it faces open floor.
std::optional<sf::Vector2i> reachedCell(const Room& room, float x, float y, sf::Vector2i facing);

// Does a walk in `walking` (each coordinate -1, 0 or 1) with feet at (x, y)
// push through the passage cell `cell` that leads out in `exit`? The walk must
// go that way (a diagonal walk counts), there must be a grid cell beyond, and
// the feet must stand in the cell's row and overlap its column, for a passage
// up or down, or stand in its column and overlap its row, for one left or right.
bool pushesThrough(const Room& room, float x, float y, sf::Vector2i walking, sf::Vector2i cell, sf::Vector2i exit);
}
