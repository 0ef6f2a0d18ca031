/*
 * Answers where the player fits and what it reaches, from the room's walkability and cell shapes.
 * The player's feet are a fixed box whose corners are tested, and cells come from the integer
 * parts of a position.
 */
#include "world/reach.hpp"

#include "world/cell_shape.hpp"
#include "world/room.hpp"

#include <algorithm>

namespace {
// How far inside a cell's edge its solid part is looked for.
constexpr float edgeInset = 0.01f;

bool insideGrid(const Room& room, sf::Vector2i cell)
{
    return cell.x >= 0 && cell.y >= 0 && cell.x < room.width && cell.y < room.height;
}

// The integer part of a coordinate; a value too large to be a cell, or not a number, gives -1.
int cellIndex(float value)
{
    // NaN fails both comparisons. Values at or below -1 give negative cells, which insideGrid
    // rejects.
    if (!(value > -1.0e8f && value < 1.0e8f))
        return -1;
    return static_cast<int>(value);
}

// The point on the edge of `cell` that faces `facing`, in line with the middle of the feet.
sf::Vector2f edgeAhead(sf::Vector2i cell, float x, float y, sf::Vector2i facing)
{
    const float left = static_cast<float>(cell.x);
    const float top = static_cast<float>(cell.y);
    // A sideways facing takes the middle of the feet's depth, y - 0.15. For cell (3, 5), feet at
    // (3.6, 5.9) and facing right, the point is (3.99, 5.75).
    const float across = facing.x != 0 ? y - Reach::feetDepth / 2.f : x;
    const float lowest = (facing.x != 0 ? top : left) + edgeInset;
    const float inLine = std::clamp(across, lowest, lowest + 1.f - 2.f * edgeInset);
    if (facing.x != 0)
        return {facing.x > 0 ? left + 1.f - edgeInset : left + edgeInset, inLine};
    return {inLine, facing.y > 0 ? top + 1.f - edgeInset : top + edgeInset};
}
}

namespace Reach {
bool feetFit(const Room& room, float x, float y)
{
    for (const auto& foot : footprint)
        if (!room.isWalkable(x + foot[0], y + foot[1]))
            return false;
    return true;
}

sf::Vector2i standingCell(float x, float y)
{
    return {cellIndex(x), cellIndex(y)};
}

std::optional<sf::Vector2i> reachedCell(const Room& room, float x, float y, sf::Vector2i facing)
{
    const sf::Vector2i own = standingCell(x, y);
    if (!insideGrid(room, own) || (facing.x == 0 && facing.y == 0))
        return std::nullopt;
    // The edge point just inside the cell ahead of the feet decides whether the cell's own solid
    // part is in front.
    if (room.shapeAt(own.x, own.y) != CellShapes::number(CellShape::Open)) {
        const sf::Vector2f edge = edgeAhead(own, x, y, facing);
        if (!room.isWalkable(edge.x, edge.y))
            return own;
    }
    const sf::Vector2i ahead = own + facing;
    if (insideGrid(room, ahead) && room.shapeAt(ahead.x, ahead.y) != CellShapes::number(CellShape::Open))
        return ahead;
    return std::nullopt;
}

bool pushesThrough(const Room& room, float x, float y, sf::Vector2i walking, sf::Vector2i cell, sf::Vector2i exit)
{
    // An exit of (0, 0) never matches.
    const bool goesThatWay = exit.x != 0 ? walking.x == exit.x : exit.y != 0 && walking.y == exit.y;
    if (!goesThatWay || !insideGrid(room, cell + exit))
        return false;
    const sf::Vector2i standing = standingCell(x, y);
    const float left = static_cast<float>(cell.x);
    const float top = static_cast<float>(cell.y);
    if (exit.y != 0)
        return standing.y == cell.y && x + feetHalfWidth > left && x - feetHalfWidth < left + 1.f;
    return standing.x == cell.x && y > top && y - feetDepth < top + 1.f;
}
}
