#include "script/render_action.hpp"

#include "base/asset_files.hpp"
#include "base/data_errors.hpp"
#include "base/pixel_opacity.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace {
constexpr float roomScale = Room::pictureScale;   // picture pixels to design units
constexpr float cellSize = Room::cellUnits;       // design units per cell
constexpr int maxFrameCount = 4096;
constexpr int maxFrameMilliseconds = 3600000;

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

// "frames <count> <milliseconds>", nothing else on the line but blanks.
bool parseFrames(const std::string& line, int& count, int& milliseconds)
{
    const char* at = line.data();
    const char* const end = at + line.size();
    const auto skipBlanks = [&at, end] {
        while (at != end && (*at == ' ' || *at == '\t'))
            ++at;
    };
    skipBlanks();
    static const std::string word = "frames";
    if (static_cast<std::size_t>(end - at) < word.size() || std::string(at, word.size()) != word)
        return false;
    at += word.size();
    for (int* value : {&count, &milliseconds}) {
        if (at == end || (*at != ' ' && *at != '\t'))
            return false;
        skipBlanks();
        const std::from_chars_result read = std::from_chars(at, end, *value);
        if (read.ec != std::errc() || read.ptr == at)
            return false;
        at = read.ptr;
    }
    skipBlanks();
    return at == end;
}
}

RenderAction::RenderAction(std::vector<std::string> recordLines) : Action(std::move(recordLines))
{
    behind = lines.size() >= 2 && !lines[1].empty() && lines[1][0] == 'b';
    readFrames();
}

bool RenderAction::readFramesLine(const std::string& line, int& count, int& milliseconds, std::string& problem)
{
    problem.clear();
    if (line.find("frames") == std::string::npos)
        return false;
    count = 0;
    milliseconds = 0;
    if (!parseFrames(line, count, milliseconds))
        problem = "line 3 \"" + line + "\" is not \"frames <count> <milliseconds>\"";
    else if (count < 1 || count > maxFrameCount)
        problem = "frame count " + std::to_string(count) + " is outside 1.." + std::to_string(maxFrameCount);
    else if (milliseconds < 1 || milliseconds > maxFrameMilliseconds)
        problem = "frame time " + std::to_string(milliseconds) + " ms is outside 1.." +
                  std::to_string(maxFrameMilliseconds);
    return problem.empty();
}

// Line 3 counts only when it speaks of frames; a record of two lines is a still picture.
void RenderAction::readFrames()
{
    int count = 0;
    int milliseconds = 0;
    if (lines.size() >= 3 && readFramesLine(lines[2], count, milliseconds, framesProblem)) {
        frameCount = count;
        frameMilliseconds = milliseconds;
    }
}

void RenderAction::addCell(int column, int row)
{
    if (!loaded) {
        loaded = true;
        texture.make();
        if (room && !lines.empty()) {
            const std::string path = room->folder + lines[0];
            sf::Image picture;
            if (AssetFiles::loadImage(picture, path) && texture.loadFromImage(picture))
                opaque = PixelOpacity::everyPixelOpaque(picture);
            const unsigned width = texture.getSize().x;
            if (framesProblem.empty() && frameCount > 1 && width > 0 && width % static_cast<unsigned>(frameCount) != 0)
                framesProblem = "the picture is " + std::to_string(width) + " pixels wide, which does not divide into " +
                                std::to_string(frameCount) + " equal frames";
            if (!framesProblem.empty()) {
                DataErrors::report(AssetFiles::resolve(path), 0,
                                   "picture record: " + framesProblem + "; the picture is shown whole and still");
                frameCount = 1;
                frameMilliseconds = 0;
            }
        }
    }
    anchors.emplace_back(static_cast<float>(column), static_cast<float>(row + 1));
}

void RenderAction::afterCells()
{
    // Filed once, as the room is entered, rather than in its first frame.
    grid.build(anchors);
}

void RenderAction::update(float dt)
{
    if (frameCount <= 1 || !(dt > 0.f))
        return;
    const float round = static_cast<float>(frameCount) * static_cast<float>(frameMilliseconds) / 1000.f;
    frameClock += dt;
    if (frameClock >= round)
        frameClock = std::fmod(frameClock, round);
    frame = std::min(static_cast<int>(frameClock * 1000.f / static_cast<float>(frameMilliseconds)), frameCount - 1);
}

sf::IntRect RenderAction::frameRect() const
{
    const sf::Vector2u size = texture.getSize();
    const int width = static_cast<int>(size.x) / std::max(frameCount, 1);
    return {frame * width, 0, width, static_cast<int>(size.y)};
}

sf::Vector2f RenderAction::placeOnScreen(std::size_t index) const
{
    if (!placed)
        return {0.f, 0.f};
    return {(anchors[index].x - camera.x) * cellSize, (anchors[index].y - camera.y) * cellSize};
}

void RenderAction::reposition()
{
    if (!room)
        return;
    camera = room->cameraOrigin();
    placed = true;
}

void RenderAction::picturesShowingIn(const sf::FloatRect& area, sf::Vector2f origin,
                                     std::vector<std::uint32_t>& found) const
{
    found.clear();
    if (anchors.empty())
        return;
    if (!grid.builtFor(anchors.size()))
        grid.build(anchors);
    // A picture covers its anchor's column and, upwards, the picture's height:
    // [x, x + w] by [y - h, y] in cells. One cell of slack on each side keeps
    // rounding from ever dropping a picture that shows.
    const sf::IntRect rect = frameRect();
    const float pictureWidth = static_cast<float>(rect.width) * roomScale / cellSize;
    const float pictureHeight = static_cast<float>(rect.height) * roomScale / cellSize;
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
        drawPictures(target, states);
}

void RenderAction::drawFront(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (!behind)
        drawPictures(target, states);
}

// The pictures that show, as one batch of triangles: each picture's corners are
// transformed on this side exactly as the graphics library transforms a lone
// sprite's (origin at the picture's bottom-left corner, the room's scale, placed
// on screen), and split into the same two triangles, so the picture on screen is
// the same to the pixel.
void RenderAction::drawPictures(sf::RenderTarget& target, sf::RenderStates states) const
{
    const sf::Vector2u size = texture.getSize();
    if (anchors.empty() || size.x == 0 || size.y == 0)
        return;
    const sf::IntRect rect = frameRect();
    const float width = static_cast<float>(std::abs(rect.width));
    const float height = static_cast<float>(std::abs(rect.height));
    sf::FloatRect area;
    const bool known = visibleArea(target, states.transform, area);
    if (!placed) {
        // Before the first reposition() every picture stands at (0, 0): all of them show, or none.
        if (known && !sf::FloatRect(0.f, -height * roomScale, width * roomScale, height * roomScale).intersects(area))
            return;
        showing.resize(anchors.size());
        std::iota(showing.begin(), showing.end(), 0u);
    } else if (known) {
        picturesShowingIn(area, camera, showing);
    } else {
        showing.resize(anchors.size());
        std::iota(showing.begin(), showing.end(), 0u);
    }
    if (showing.empty())
        return;

    const float left = static_cast<float>(rect.left);
    const float right = left + static_cast<float>(rect.width);
    const float top = static_cast<float>(rect.top);
    const float bottom = top + static_cast<float>(rect.height);
    const sf::Color colour = sf::Color::White;
    batch.clear();
    batch.reserve(showing.size() * 6);
    for (const std::uint32_t index : showing) {
        sf::Transformable place;
        place.setOrigin(0.f, static_cast<float>(size.y));
        place.setScale(roomScale, roomScale);
        place.setPosition(placeOnScreen(index));
        sf::Transform transform = states.transform;
        transform *= place.getTransform();
        const sf::Vertex topLeft(transform.transformPoint(0.f, 0.f), colour, {left, top});
        const sf::Vertex bottomLeft(transform.transformPoint(0.f, height), colour, {left, bottom});
        const sf::Vertex topRight(transform.transformPoint(width, 0.f), colour, {right, top});
        const sf::Vertex bottomRight(transform.transformPoint(width, height), colour, {right, bottom});
        // The two triangles of a sprite's strip, in the strip's own order.
        batch.insert(batch.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
    }
    // An opaque picture replaces what lies beneath it: the same pixels as
    // blending, for less work (as the room's own picture).
    const sf::BlendMode blend = opaque && states.blendMode == sf::BlendAlpha ? sf::BlendNone : states.blendMode;
    sf::RenderStates batchStates(blend, sf::Transform::Identity, texture.get(), states.shader);
    target.draw(batch.data(), batch.size(), sf::Triangles, batchStates);
}

void RenderAction::AnchorGrid::build(const std::vector<sf::Vector2f>& anchors)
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
    // Counting sort: each block's anchors stay in cell order.
    blockStart.assign(static_cast<std::size_t>(blockColumns) * static_cast<std::size_t>(blockRows) + 1, 0);
    for (const sf::Vector2f& anchor : anchors)
        ++blockStart[blockNumber(anchor) + 1];
    std::partial_sum(blockStart.begin(), blockStart.end(), blockStart.begin());
    members.resize(anchors.size());
    std::vector<std::uint32_t> next(blockStart.begin(), blockStart.end() - 1);
    for (std::size_t i = 0; i < anchors.size(); ++i)
        members[next[blockNumber(anchors[i])]++] = static_cast<std::uint32_t>(i);
}

void RenderAction::AnchorGrid::find(int firstColumn, int lastColumn, int firstRow, int lastRow,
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
    // Blocks were visited row by row: put the anchors back in the order they are drawn in.
    std::sort(found.begin(), found.end());
}
