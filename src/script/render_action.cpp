#include "script/render_action.hpp"

#include "base/asset_files.hpp"
#include "base/data_errors.hpp"
#include "base/pixel_opacity.hpp"
#include "script/frames_line.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <cmath>

namespace {
constexpr float roomScale = Room::pictureScale;   // picture pixels to design units
constexpr float cellSize = Room::cellUnits;       // design units per cell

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
    readFrames();
}

// Line 3 counts only when it speaks of frames; a record of two lines is a still picture.
void RenderAction::readFrames()
{
    int count = 0;
    int milliseconds = 0;
    if (lines.size() >= 3 && FramesLine::read(lines[2], count, milliseconds, framesProblem)) {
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
    if (!anchorsStarted) {
        anchorsStarted = true;
        // A room handing over every cell of the action's code, row by row: their
        // anchors can be read off the room's grid.
        if (room && room->handingEveryCell() && column >= 0 && column < room->width && row >= 0 &&
            row < room->height)
            grid.deriveFrom(room->cells, room->width,
                            room->cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(room->width) +
                                        static_cast<std::size_t>(column)]);
    }
    grid.addCell(column, row);
}

void RenderAction::afterCells()
{
    // Filed once, as the room is entered, rather than in its first frame.
    grid.file();
}

std::vector<sf::Vector2f> RenderAction::anchorList() const
{
    std::vector<sf::Vector2f> list;
    grid.all(list);
    return list;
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

sf::Vector2f RenderAction::placeOnScreen(sf::Vector2f anchor) const
{
    if (!placed)
        return {0.f, 0.f};
    return {(anchor.x - camera.x) * cellSize, (anchor.y - camera.y) * cellSize};
}

void RenderAction::reposition()
{
    if (!room)
        return;
    camera = room->cameraOrigin();
    placed = true;
}

void RenderAction::anchorsIn(int firstColumn, int lastColumn, int firstRow, int lastRow,
                             std::vector<sf::Vector2f>& found) const
{
    grid.find(firstColumn, lastColumn, firstRow, lastRow, found);
}

void RenderAction::leaveToRoomPicture(const std::vector<sf::Vector2f>& composedAnchors)
{
    composedMarks.clear();
    handedBack.clear();
    marksLeft = marksTop = marksColumns = marksRows = 0;
    composedCount = composedAnchors.size();
    if (composedAnchors.empty())
        return;
    int left = AnchorGrid::cellOf(composedAnchors[0].x);
    int right = left;
    int top = AnchorGrid::cellOf(composedAnchors[0].y);
    int bottom = top;
    for (const sf::Vector2f& anchor : composedAnchors) {
        left = std::min(left, AnchorGrid::cellOf(anchor.x));
        right = std::max(right, AnchorGrid::cellOf(anchor.x));
        top = std::min(top, AnchorGrid::cellOf(anchor.y));
        bottom = std::max(bottom, AnchorGrid::cellOf(anchor.y));
    }
    marksLeft = left;
    marksTop = top;
    marksColumns = right - left + 1;
    marksRows = bottom - top + 1;
    composedMarks.assign(static_cast<std::size_t>(marksColumns) * static_cast<std::size_t>(marksRows), drawnHere);
    for (const sf::Vector2f& anchor : composedAnchors)
        composedMarks[markIndex(anchor)] = composedHere;
}

std::size_t RenderAction::markIndex(sf::Vector2f anchor) const
{
    const long long column = static_cast<long long>(AnchorGrid::cellOf(anchor.x)) - marksLeft;
    const long long row = static_cast<long long>(AnchorGrid::cellOf(anchor.y)) - marksTop;
    if (column < 0 || column >= marksColumns || row < 0 || row >= marksRows)
        return composedMarks.size();
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(marksColumns) + static_cast<std::size_t>(column);
}

std::uint8_t RenderAction::composedMark(sf::Vector2f anchor) const
{
    const std::size_t index = markIndex(anchor);
    return index < composedMarks.size() ? composedMarks[index] : drawnHere;
}

void RenderAction::handBack(sf::Vector2f anchor)
{
    const std::size_t index = markIndex(anchor);
    if (index >= composedMarks.size() || composedMarks[index] != composedHere)
        return;
    composedMarks[index] = handedBackHere;
    handedBack.push_back(anchor);
}

void RenderAction::takeBackHanded()
{
    for (const sf::Vector2f& anchor : handedBack)
        composedMarks[markIndex(anchor)] = composedHere;
    handedBack.clear();
}

bool RenderAction::roomShowsComposed(const sf::RenderTarget& target, const sf::Transform& transform) const
{
    return composedCount > 0 && room && room->showsComposedPicture(target, transform);
}

void RenderAction::leaveOutComposed(std::vector<sf::Vector2f>& found) const
{
    // `found` keeps its order.
    std::size_t kept = 0;
    for (const sf::Vector2f& anchor : found)
        if (composedMark(anchor) != composedHere)
            found[kept++] = anchor;
    found.resize(kept);
}

void RenderAction::picturesShowingIn(const sf::FloatRect& area, sf::Vector2f origin,
                                     std::vector<sf::Vector2f>& found) const
{
    found.clear();
    if (grid.count() == 0)
        return;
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
    grid.find(AnchorGrid::cellOf(left - pictureWidth) - 1, AnchorGrid::cellOf(right) + 1, AnchorGrid::cellOf(top) - 1,
              AnchorGrid::cellOf(bottom + pictureHeight) + 1, found);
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
    if (grid.count() == 0 || size.x == 0 || size.y == 0)
        return;
    const sf::IntRect rect = frameRect();
    const float width = static_cast<float>(std::abs(rect.width));
    const float height = static_cast<float>(std::abs(rect.height));
    sf::FloatRect area;
    const bool known = visibleArea(target, states.transform, area);
    const bool roomComposed = roomShowsComposed(target, states.transform);
    if (!placed) {
        // Before the first reposition() every picture stands at (0, 0): all of them show, or none.
        if (known && !sf::FloatRect(0.f, -height * roomScale, width * roomScale, height * roomScale).intersects(area))
            return;
        grid.all(showing);
    } else if (known) {
        picturesShowingIn(area, camera, showing);
        // Handed back pictures stand where the player is drawn, so in view: found with the others.
        if (roomComposed)
            leaveOutComposed(showing);
    } else {
        grid.all(showing);
        if (roomComposed)
            leaveOutComposed(showing);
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
    for (const sf::Vector2f& anchor : showing) {
        sf::Transformable place;
        place.setOrigin(0.f, static_cast<float>(size.y));
        place.setScale(roomScale, roomScale);
        place.setPosition(placeOnScreen(anchor));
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
