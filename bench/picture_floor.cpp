/*
 * Culls and batches a room's picture actions for drawing. The constructor keeps each picture
 * action that has anchors and a texture, and files its anchor numbers by the whole row of their
 * cell. prepare must run each frame before draw. It works out the view's area in scene units,
 * scans only the rows that can reach it, keeps the pictures whose rectangles meet it, and rebuilds
 * their vertices through pictureCorners. draw then makes one draw call per batch on the chosen
 * side of the player.
 */
#include "picture_floor.hpp"

#include "script/render_action.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Transformable.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float roomScale = Room::pictureScale;   // picture pixels to design units
constexpr float cellSize = Room::cellUnits;        // design units per cell
}

PictureFloor::PictureFloor(const Room& shown) : room(shown)
{
    // Actions that are not RenderActions, that have no anchors, or whose texture has zero width
    // get no batch.
    room.forEachAction([this](const Action& action) {
        const auto* pictures = dynamic_cast<const RenderAction*>(&action);
        if (!pictures || pictures->anchorCount() == 0 || pictures->texture.getSize().x == 0)
            return;
        Batch batch;
        batch.action = pictures;
        batch.anchors = pictures->anchorList();
        // For example, anchor y values 2.5, -1.2 and 4.0 fall in rows 2, -2 and 4, so firstRow is
        // -2 and byRow gets 7 buckets, some of them empty.
        int firstRow = 0;
        int lastRow = 0;
        for (std::size_t i = 0; i < batch.anchors.size(); ++i) {
            const int row = static_cast<int>(std::floor(batch.anchors[i].y));
            firstRow = i == 0 ? row : std::min(firstRow, row);
            lastRow = i == 0 ? row : std::max(lastRow, row);
        }
        batch.firstRow = firstRow;
        batch.byRow.resize(static_cast<std::size_t>(lastRow - firstRow + 1));
        for (std::size_t i = 0; i < batch.anchors.size(); ++i)
            batch.byRow[static_cast<std::size_t>(static_cast<int>(std::floor(batch.anchors[i].y)) - firstRow)]
                .push_back(static_cast<std::uint32_t>(i));
        batches.push_back(std::move(batch));
    });
}

void PictureFloor::prepare(const sf::RenderTarget& target, const sf::Transform& transform)
{
    // The view's inverse transform maps the normalized square (-1,-1,2,2) to the world rectangle
    // the target shows; undoing the scene transform then gives that rectangle in design units.
    const sf::FloatRect shown =
        target.getView().getInverseTransform().transformRect(sf::FloatRect(-1.f, -1.f, 2.f, 2.f));
    const sf::FloatRect area = transform.getInverse().transformRect(shown);
    const sf::Vector2f camera = room.cameraOrigin();
    for (Batch& batch : batches) {
        const RenderAction& pictures = *batch.action;
        const sf::IntRect rect = pictures.frameRect();
        const float width = static_cast<float>(std::abs(rect.width));
        const float height = static_cast<float>(std::abs(rect.height));
        // The rows whose pictures can reach into the view (a picture stands on
        // its cell and reaches up by its height), one row of slack each way.
        const float top = camera.y + area.top / cellSize;
        const float bottom = camera.y + (area.top + area.height + height * roomScale) / cellSize;
        // Both ends are clamped to the buckets, so a view that misses every row leaves first above
        // last and nothing is scanned.
        const int first = std::max(0, static_cast<int>(std::floor(top)) - 1 - batch.firstRow);
        const int last = std::min(static_cast<int>(batch.byRow.size()) - 1,
                                  static_cast<int>(std::floor(bottom)) + 1 - batch.firstRow);
        batch.showing.clear();
        for (int row = first; row <= last; ++row)
            for (const std::uint32_t index : batch.byRow[static_cast<std::size_t>(row)]) {
                const sf::Vector2f at = pictures.placeOnScreen(batch.anchors[index]);
                // Pictures stand on their anchor and reach upward, so the test rectangle runs from
                // at.y minus the scaled height down to at.y.
                if (sf::FloatRect(at.x, at.y - height * roomScale, width * roomScale, height * roomScale)
                        .intersects(area))
                    batch.showing.push_back(index);
            }
        // Collecting row by row loses the anchor order, and sorting the numbers brings back the
        // action's cell order for drawing.
        std::sort(batch.showing.begin(), batch.showing.end());
        pictureCorners(pictures, batch.anchors, batch.showing, transform, batch.vertices);
    }
}

void PictureFloor::draw(sf::RenderTarget& target, bool behind) const
{
    for (const Batch& batch : batches) {
        if (batch.action->behind != behind || batch.vertices.empty())
            continue;
        // The vertices already carry the scene transform, so they are drawn with the identity.
        const sf::RenderStates states(batch.action->opaque ? sf::BlendNone : sf::BlendAlpha, sf::Transform::Identity,
                                      batch.action->texture.get(), nullptr);
        target.draw(batch.vertices.data(), batch.vertices.size(), sf::Triangles, states);
    }
}

std::size_t PictureFloor::pictureCount() const
{
    std::size_t count = 0;
    for (const Batch& batch : batches)
        count += batch.vertices.size() / 6;
    return count;
}

void pictureCorners(const RenderAction& pictures, const std::vector<sf::Vector2f>& anchors,
                    const std::vector<std::uint32_t>& numbers, const sf::Transform& transform,
                    std::vector<sf::Vertex>& vertices)
{
    const sf::IntRect rect = pictures.frameRect();
    const float width = static_cast<float>(std::abs(rect.width));
    const float height = static_cast<float>(std::abs(rect.height));
    const sf::Vector2u size = pictures.texture.getSize();
    const float left = static_cast<float>(rect.left);
    const float right = left + static_cast<float>(rect.width);
    const float up = static_cast<float>(rect.top);
    const float down = up + static_cast<float>(rect.height);
    vertices.clear();
    for (const std::uint32_t index : numbers) {
        sf::Transformable place;
        // The anchor's screen point becomes the local point at the texture's full height, and the
        // picture is scaled by roomScale around it.
        place.setOrigin(0.f, static_cast<float>(size.y));
        place.setScale(roomScale, roomScale);
        place.setPosition(pictures.placeOnScreen(anchors[index]));
        // Placement is applied first and the scene transform after it.
        sf::Transform corners = transform;
        corners *= place.getTransform();
        // Geometry uses the frame's absolute size, while texture coordinates keep its signs: with
        // left 32 and width -16, u runs from 32 to 16 and the picture is mirrored.
        const sf::Vertex topLeft(corners.transformPoint(0.f, 0.f), sf::Color::White, {left, up});
        const sf::Vertex bottomLeft(corners.transformPoint(0.f, height), sf::Color::White, {left, down});
        const sf::Vertex topRight(corners.transformPoint(width, 0.f), sf::Color::White, {right, up});
        const sf::Vertex bottomRight(corners.transformPoint(width, height), sf::Color::White, {right, down});
        // Two triangles, (TL, BL, TR) and (TR, BL, BR), cover the quad.
        vertices.insert(vertices.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
    }
}
