/*
 * Paints the room_preview overlay over a room drawn in design units. paintOverlay first gathers,
 * once per cell code, the kinds of its actions (each branch followed by its children) and its
 * passages. It then visits every cell to tint its solid part, nest a frame for each kind, and draw
 * an exit arrow for each passage. kindColour and overlayLegend both read the one kindStyles table,
 * so the frame colours and the printed legend agree.
 */
#include "overlay_painter.hpp"

#include "script/condition_action.hpp"
#include "script/interact_action.hpp"
#include "script/inventory_action.hpp"
#include "script/render_action.hpp"
#include "script/teleport_action.hpp"
#include "script/variable_action.hpp"
#include "world/cell_shape.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <vector>

namespace {
constexpr float cell = Room::cellUnits;
constexpr float half = cell / 2.f;
const sf::Color solidTint(255, 40, 40, 110);
constexpr float frameThickness = 3.f;
// The frame at depth d is inset frameThickness + frameStep × d, so each later action's frame sits
// 5 units inside the one before it.
constexpr float frameStep = 5.f;

struct KindStyle {
    char kind;
    sf::Color colour;
    const char* name;
    const char* colourName;
};

const KindStyle kindStyles[] = {
    {'a', sf::Color(255, 220, 0), "interaction", "yellow"},
    {'b', sf::Color(230, 0, 230), "branch", "magenta"},
    {'g', sf::Color(60, 110, 255), "gift", "blue"},
    {'i', sf::Color(0, 210, 255), "picture", "cyan"},
    {'t', sf::Color(0, 230, 0), "passage", "green"},
    {'v', sf::Color(255, 140, 0), "variable", "orange"},
};

// The checks run in this order and the first match gives the kind; '?' is in no style, so
// kindColour draws it white.
char kindOf(const Action& action)
{
    if (dynamic_cast<const InteractAction*>(&action))
        return 'a';
    if (dynamic_cast<const ConditionAction*>(&action))
        return 'b';
    if (dynamic_cast<const InventoryAction*>(&action))
        return 'g';
    if (dynamic_cast<const RenderAction*>(&action))
        return 'i';
    if (dynamic_cast<const TeleportAction*>(&action))
        return 't';
    if (dynamic_cast<const VariableAction*>(&action))
        return 'v';
    return '?';
}

// The kinds of the actions on one code, a branch followed by its children.
void collectKinds(const Action& action, std::vector<char>& kinds, std::vector<const TeleportAction*>& passages)
{
    // A branch is recorded before its children, so its frame lies outside theirs. Passages inside
    // every child are collected, whichever child the condition would select.
    kinds.push_back(kindOf(action));
    if (const auto* passage = dynamic_cast<const TeleportAction*>(&action))
        passages.push_back(passage);
    if (const auto* branch = dynamic_cast<const ConditionAction*>(&action))
        for (const std::unique_ptr<Action>& child : branch->children)
            collectKinds(*child, kinds, passages);
}

// The solid part of a cell of the given shape, as corners in the cell (0..64).
std::vector<sf::Vector2f> solidPart(int shape)
{
    // Each case lists the corners of the solid part: LeftHalf fills x from half to cell, the right
    // half of the cell, and UpperLeftTriangle fills the lower-right triangle.
    switch (static_cast<CellShape>(shape)) {
    case CellShape::Solid: return {{0, 0}, {cell, 0}, {cell, cell}, {0, cell}};
    case CellShape::LeftHalf: return {{half, 0}, {cell, 0}, {cell, cell}, {half, cell}};
    case CellShape::RightHalf: return {{0, 0}, {half, 0}, {half, cell}, {0, cell}};
    case CellShape::UpperHalf: return {{0, half}, {cell, half}, {cell, cell}, {0, cell}};
    case CellShape::LowerHalf: return {{0, 0}, {cell, 0}, {cell, half}, {0, half}};
    case CellShape::UpperLeftTriangle: return {{cell, 0}, {cell, cell}, {0, cell}};
    case CellShape::LowerRightTriangle: return {{0, 0}, {cell, 0}, {0, cell}};
    case CellShape::UpperRightTriangle: return {{0, 0}, {cell, cell}, {0, cell}};
    case CellShape::LowerLeftTriangle: return {{0, 0}, {cell, 0}, {cell, cell}};
    case CellShape::Open: return {};
    }
    // A shape number outside the enumeration paints nothing.
    return {};
}

void paintSolid(sf::RenderTarget& target, const std::vector<sf::Vector2f>& corners, sf::Vector2f origin)
{
    // An Open cell gives no corners, so nothing is drawn.
    if (corners.empty())
        return;
    sf::ConvexShape part(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
        part.setPoint(i, corners[i]);
    part.setPosition(origin);
    part.setFillColor(solidTint);
    target.draw(part);
}

void paintFrame(sf::RenderTarget& target, sf::Vector2f origin, std::size_t depth, sf::Color colour)
{
    const float inset = frameThickness + frameStep * static_cast<float>(depth);
    const float side = cell - 2.f * inset;
    // With 64 units a cell, depth 0 gives a side of 58 and depth 5 a side of 8, while depth 6
    // gives −2 and is skipped, so at most six frames show.
    if (side <= 2.f)
        return;
    sf::RectangleShape frame({side, side});
    frame.setPosition(origin + sf::Vector2f(inset, inset));
    frame.setFillColor(sf::Color::Transparent);
    frame.setOutlineColor(colour);
    frame.setOutlineThickness(frameThickness);
    target.draw(frame);
}

// An arrow from the middle of the cell towards its exit side.
void paintExitArrow(sf::RenderTarget& target, sf::Vector2f origin, int dx, int dy)
{
    const sf::Vector2f centre = origin + sf::Vector2f(half, half);
    // dx and dy are used as the direction as they are: (1, 0) puts the tip 26 units right of the
    // centre, and `across` is then (0, 1).
    const sf::Vector2f along(static_cast<float>(dx), static_cast<float>(dy));
    const sf::Vector2f across(-along.y, along.x);
    sf::ConvexShape head(3);
    head.setPoint(0, centre + along * 26.f);
    head.setPoint(1, centre + along * 8.f + across * 12.f);
    head.setPoint(2, centre + along * 8.f - across * 12.f);
    sf::ConvexShape shaft(4);
    shaft.setPoint(0, centre - along * 20.f + across * 4.f);
    shaft.setPoint(1, centre + along * 8.f + across * 4.f);
    shaft.setPoint(2, centre + along * 8.f - across * 4.f);
    shaft.setPoint(3, centre - along * 20.f - across * 4.f);
    // The shaft is drawn before the head, so the head's outline lies on top where they meet.
    for (sf::ConvexShape* part : {&shaft, &head}) {
        part->setFillColor(kindColour('t'));
        part->setOutlineColor(sf::Color::Black);
        part->setOutlineThickness(1.5f);
        target.draw(*part);
    }
}
}

sf::Color kindColour(char kind)
{
    // The first style of the kind wins; an unknown kind is white.
    for (const KindStyle& style : kindStyles)
        if (style.kind == kind)
            return style.colour;
    return sf::Color::White;
}

std::string overlayLegend()
{
    std::string legend = "solid parts of cells: red tint\n";
    for (const KindStyle& style : kindStyles)
        legend += std::string(1, style.kind) + " " + style.name + ": " + style.colourName + " frame\n";
    legend += "other records: white frame\npassage exits: green arrows\n";
    return legend;
}

void paintOverlay(sf::RenderTarget& target, const Room& room)
{
    // The kinds are gathered once per code rather than per cell, since many cells can share a
    // code.
    std::vector<std::vector<char>> kindsByCode(room.cellTypes.size());
    std::vector<std::vector<const TeleportAction*>> passagesByCode(room.cellTypes.size());
    for (std::size_t code = 0; code < room.cellTypes.size(); ++code)
        for (const std::unique_ptr<Action>& action : room.cellTypes[code].actions)
            collectKinds(*action, kindsByCode[code], passagesByCode[code]);

    for (int row = 0; row < room.height; ++row) {
        for (int column = 0; column < room.width; ++column) {
            const sf::Vector2f origin(static_cast<float>(column) * cell, static_cast<float>(row) * cell);
            // The cell's code indexes the per-code lists, which are sized by room.cellTypes.
            const std::size_t code = static_cast<std::size_t>(room.cells[static_cast<std::size_t>(column + room.width * row)]);
            paintSolid(target, solidPart(room.shapeAt(column, row)), origin);
            const std::vector<char>& kinds = kindsByCode[code];
            for (std::size_t depth = 0; depth < kinds.size(); ++depth)
                paintFrame(target, origin, depth, kindColour(kinds[depth]));
            for (const TeleportAction* passage : passagesByCode[code])
                paintExitArrow(target, origin, passage->dx, passage->dy);
        }
    }
}
