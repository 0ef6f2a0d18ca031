#include "script/render_action.hpp"

#include "core/asset_files.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
constexpr float roomScale = 4.f;    // picture pixels to design units
constexpr float cellSize = 64.f;    // design units per cell

// What reposition() keeps placed: the 800 x 600 design area and two cells around it.
const sf::FloatRect placedArea(-2.f * cellSize, -2.f * cellSize, 800.f + 4.f * cellSize, 600.f + 4.f * cellSize);

// A coordinate in cells as a whole cell number, kept far inside the int range.
int cellOf(float value)
{
    if (!(value > -1.0e8f))
        return -100000000;
    if (!(value < 1.0e8f))
        return 100000000;
    return static_cast<int>(std::floor(value));
}

int blockOf(int cell, int blockSize)
{
    return cell >= 0 ? cell / blockSize : -((-cell + blockSize - 1) / blockSize);
}

bool finite(const sf::FloatRect& area)
{
    return std::isfinite(area.left) && std::isfinite(area.top) && std::isfinite(area.width) &&
           std::isfinite(area.height);
}

// The part of the scene (in the units its transform takes) that the target shows;
// false when that cannot be told (a transform that flattens the scene).
bool visibleArea(const sf::RenderTarget& target, const sf::Transform& transform, sf::FloatRect& area)
{
    const float* m = transform.getMatrix();
    const float determinant = m[0] * m[5] - m[1] * m[4];
    if (!(std::fabs(determinant) > 1.0e-12f))
        return false;
    const sf::FloatRect shown = target.getView().getInverseTransform().transformRect(sf::FloatRect(-1.f, -1.f, 2.f, 2.f));
    area = transform.getInverse().transformRect(shown);
    return finite(area);
}
}

RenderAction::RenderAction(std::vector<std::string> recordLines) : Action(std::move(recordLines))
{
    behind = lines.size() >= 2 && !lines[1].empty() && lines[1][0] == 'b';
}

void RenderAction::addCell(int column, int row)
{
    if (!loaded) {
        if (room && !lines.empty())
            AssetFiles::loadTexture(texture, room->folder + lines[0]);
        loaded = true;
    }
    sf::Sprite sprite(texture);
    sprite.setScale(roomScale, roomScale);
    sprite.setOrigin(0.f, static_cast<float>(texture.getSize().y));
    sprites.push_back(sprite);
    anchors.emplace_back(static_cast<float>(column), static_cast<float>(row + 1));
}

sf::Vector2f RenderAction::placeOnScreen(std::size_t sprite, sf::Vector2f origin) const
{
    return {(anchors[sprite].x - origin.x) * cellSize, (anchors[sprite].y - origin.y) * cellSize};
}

void RenderAction::reposition()
{
    if (!room)
        return;
    const sf::Vector2f origin = room->cameraOrigin();
    // A camera that stood still leaves every sprite where it was.
    if (placed && origin == camera && grid.builtFor(sprites.size()))
        return;
    camera = origin;
    placed = true;
    spritesShowingIn(placedArea, camera, showing);
    for (const std::uint32_t sprite : showing)
        sprites[sprite].setPosition(placeOnScreen(sprite, camera));
}

void RenderAction::spritesShowingIn(const sf::FloatRect& area, sf::Vector2f origin,
                                    std::vector<std::uint32_t>& found) const
{
    found.clear();
    if (sprites.empty())
        return;
    if (!grid.builtFor(sprites.size()))
        grid.build(anchors);
    // A sprite covers its anchor's column and, upwards, the picture's height:
    // [x, x + w] by [y - h, y] in cells. One cell of slack on each side keeps
    // rounding from ever dropping a sprite that shows.
    const sf::Vector2u size = texture.getSize();
    const float pictureWidth = static_cast<float>(size.x) * roomScale / cellSize;
    const float pictureHeight = static_cast<float>(size.y) * roomScale / cellSize;
    const float left = origin.x + area.left / cellSize;
    const float top = origin.y + area.top / cellSize;
    const float right = origin.x + (area.left + area.width) / cellSize;
    const float bottom = origin.y + (area.top + area.height) / cellSize;
    grid.find(cellOf(left - pictureWidth) - 1, cellOf(right) + 1, cellOf(top) - 1, cellOf(bottom + pictureHeight) + 1,
              found);
}

void RenderAction::drawBack(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (behind)
        drawSprites(target, states);
}

void RenderAction::drawFront(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (!behind)
        drawSprites(target, states);
}

// The sprites that show, as one batch of triangles: each sprite's corners are
// transformed on this side exactly as the graphics library transforms a lone
// sprite's, and split into the same two triangles, so the picture on screen is
// the same to the pixel.
void RenderAction::drawSprites(sf::RenderTarget& target, sf::RenderStates states) const
{
    const sf::Vector2u size = texture.getSize();
    if (sprites.empty() || size.x == 0 || size.y == 0)
        return;
    sf::FloatRect area;
    const bool known = visibleArea(target, states.transform, area);
    if (!placed) {
        // Before the first reposition() every sprite stands at (0, 0): all of them show, or none.
        if (known && !sprites[0].getGlobalBounds().intersects(area))
            return;
        showing.resize(sprites.size());
        std::iota(showing.begin(), showing.end(), 0u);
    } else if (known) {
        spritesShowingIn(area, camera, showing);
    } else {
        showing.resize(sprites.size());
        std::iota(showing.begin(), showing.end(), 0u);
    }
    if (showing.empty())
        return;

    batch.clear();
    batch.reserve(showing.size() * 6);
    for (const std::uint32_t index : showing) {
        const sf::Sprite& sprite = sprites[index];
        sf::Transformable place;
        place.setOrigin(sprite.getOrigin());
        place.setScale(sprite.getScale());
        place.setRotation(sprite.getRotation());
        place.setPosition(placed ? placeOnScreen(index, camera) : sf::Vector2f(0.f, 0.f));
        sf::Transform transform = states.transform;
        transform *= place.getTransform();

        const sf::FloatRect bounds = sprite.getLocalBounds();
        const sf::IntRect rect = sprite.getTextureRect();
        const float left = static_cast<float>(rect.left);
        const float right = left + static_cast<float>(rect.width);
        const float top = static_cast<float>(rect.top);
        const float bottom = top + static_cast<float>(rect.height);
        const sf::Color colour = sprite.getColor();
        const sf::Vertex topLeft(transform.transformPoint(0.f, 0.f), colour, {left, top});
        const sf::Vertex bottomLeft(transform.transformPoint(0.f, bounds.height), colour, {left, bottom});
        const sf::Vertex topRight(transform.transformPoint(bounds.width, 0.f), colour, {right, top});
        const sf::Vertex bottomRight(transform.transformPoint(bounds.width, bounds.height), colour, {right, bottom});
        // The two triangles of a sprite's strip, in the strip's own order.
        batch.insert(batch.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
    }
    sf::RenderStates batchStates(states.blendMode, sf::Transform::Identity, &texture, states.shader);
    target.draw(batch.data(), batch.size(), sf::Triangles, batchStates);
}

void RenderAction::SpriteGrid::build(const std::vector<sf::Vector2f>& anchors)
{
    built = true;
    count = anchors.size();
    blockStart.clear();
    members.clear();
    if (anchors.empty())
        return;
    int lowColumn = cellOf(anchors[0].x);
    int highColumn = lowColumn;
    int lowRow = cellOf(anchors[0].y);
    int highRow = lowRow;
    for (const sf::Vector2f& anchor : anchors) {
        lowColumn = std::min(lowColumn, cellOf(anchor.x));
        highColumn = std::max(highColumn, cellOf(anchor.x));
        lowRow = std::min(lowRow, cellOf(anchor.y));
        highRow = std::max(highRow, cellOf(anchor.y));
    }
    // Anchors spread wider than any room get larger blocks, so the grid stays small.
    blockSize = 8;
    const long long span = std::max<long long>(static_cast<long long>(highColumn) - lowColumn,
                                               static_cast<long long>(highRow) - lowRow);
    while (span / blockSize > 1024)
        blockSize *= 2;
    firstBlockColumn = blockOf(lowColumn, blockSize);
    firstBlockRow = blockOf(lowRow, blockSize);
    blockColumns = blockOf(highColumn, blockSize) - firstBlockColumn + 1;
    blockRows = blockOf(highRow, blockSize) - firstBlockRow + 1;

    const auto blockNumber = [this](const sf::Vector2f& anchor) {
        const int column = blockOf(cellOf(anchor.x), blockSize) - firstBlockColumn;
        const int row = blockOf(cellOf(anchor.y), blockSize) - firstBlockRow;
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(blockColumns) + static_cast<std::size_t>(column);
    };
    // Counting sort: each block's sprites stay in sprite order.
    blockStart.assign(static_cast<std::size_t>(blockColumns) * static_cast<std::size_t>(blockRows) + 1, 0);
    for (const sf::Vector2f& anchor : anchors)
        ++blockStart[blockNumber(anchor) + 1];
    std::partial_sum(blockStart.begin(), blockStart.end(), blockStart.begin());
    members.resize(anchors.size());
    std::vector<std::uint32_t> next(blockStart.begin(), blockStart.end() - 1);
    for (std::size_t i = 0; i < anchors.size(); ++i)
        members[next[blockNumber(anchors[i])]++] = static_cast<std::uint32_t>(i);
}

void RenderAction::SpriteGrid::find(int firstColumn, int lastColumn, int firstRow, int lastRow,
                                    std::vector<std::uint32_t>& found) const
{
    found.clear();
    if (members.empty())
        return;
    const int fromColumn = std::max(blockOf(firstColumn, blockSize) - firstBlockColumn, 0);
    const int toColumn = std::min(blockOf(lastColumn, blockSize) - firstBlockColumn, blockColumns - 1);
    const int fromRow = std::max(blockOf(firstRow, blockSize) - firstBlockRow, 0);
    const int toRow = std::min(blockOf(lastRow, blockSize) - firstBlockRow, blockRows - 1);
    for (int row = fromRow; row <= toRow; ++row) {
        for (int column = fromColumn; column <= toColumn; ++column) {
            const std::size_t block =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(blockColumns) + static_cast<std::size_t>(column);
            found.insert(found.end(), members.begin() + blockStart[block], members.begin() + blockStart[block + 1]);
        }
    }
    // Blocks were visited row by row: put the sprites back in the order they are drawn in.
    std::sort(found.begin(), found.end());
}
