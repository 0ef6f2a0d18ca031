#include "world/room.hpp"

#include "base/asset_files.hpp"
#include "base/data_errors.hpp"
#include "script/action.hpp"
#include "world/cell_shape.hpp"
#include "world/composed_room_picture.hpp"
#include "world/room_format_reader.hpp"
#include "world/room_ids.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <cmath>

namespace {
// Half the view in cells: the view is 800 x 600 design units, 64 units a cell.
constexpr float halfViewWidth = 6.25f;
constexpr float halfViewHeight = 4.6875f;
constexpr float viewWidth = 12.5f;
constexpr float viewHeight = 9.375f;

std::string text(long long value)
{
    return std::to_string(value);
}

// The cell index of a coordinate: its integer part (towards zero); a value
// too large to be a cell, or not a number, gives -1, a cell outside every grid.
int integerPart(float value)
{
    if (!(value > -1.0e8f && value < 1.0e8f))
        return -1;
    return static_cast<int>(value);
}

bool crossesMiddle(float oldFraction, float newFraction)
{
    return (newFraction > 0.5f && oldFraction < 0.5f) || (newFraction < 0.5f && oldFraction > 0.5f);
}

// One origin coordinate of the view. A room smaller than the view along this
// axis stands still, centred in it, wherever the player walks; a larger one
// follows the focus and stops at its edges.
float viewOrigin(float focus, int roomSize, float halfView, float view)
{
    if (static_cast<float>(roomSize) < view)
        return (static_cast<float>(roomSize) - view) / 2.f;
    if (focus <= halfView)
        return 0.f;
    if (focus >= static_cast<float>(roomSize) - halfView)
        return static_cast<float>(roomSize) - view;
    return focus - halfView;
}
}

Room::Room(const std::string& roomId) : folder("files/rooms/" + roomId + "/"), id(roomId)
{
    // An id that is no folder name of the rooms folder would read from outside it: nothing is read.
    if (!RoomIds::isRoomId(roomId)) {
        DataErrors::report(folder, 0, "\"" + roomId + "\" is not a room id (" + RoomIds::rule +
                                          "); the room is one solid cell");
        becomeSolid();
        return;
    }
    // The text is read once into memory and handed to the reader whole; it is
    // gone before the picture comes (a large room's text is as large as its cells).
    const std::string formatPath = folder + "format.txt";
    std::string format;
    if (AssetFiles::readWhole(formatPath, AssetFiles::maxRoomBytes, format)) {
        readFormat(std::move(format), AssetFiles::resolve(formatPath));
    } else {
        DataErrors::report(formatPath, 0, "cannot be read; the room is one solid cell");
        becomeSolid();
    }
    loadPicture();
}

Room::Room(const std::string& roomId, std::istream& format, const std::string& origin)
    : folder("files/rooms/" + roomId + "/"), id(roomId)
{
    readFormat(format, origin);
}

Room::~Room()
{
    // Cells and actions go before the picture, as the room was built the other way round.
    composed.reset();
    cells.clear();
    cellTypes.clear();
}

void Room::becomeSolid()
{
    width = 1;
    height = 1;
    cells.assign(1, 0);
    cellTypes.clear();
    cellTypes.resize(1);
    cellTypes[0].shape = CellShapes::number(CellShape::Solid);
}

void Room::loadPicture()
{
    // Decoded straight into the texture, strip by strip, with its size and
    // whether it has a see-through pixel found on the way. It is read through
    // the checked layer: a folder, a pipe or a giant in its place is reported
    // and the room is drawn without it.
    const std::string path = AssetFiles::resolve(folder + "image.png");
    sf::Texture& texture = picture.make();
    const unsigned largest = sf::Texture::getMaximumSize();
    sf::Vector2u size;
    bool opaque = false;
    if (AssetFiles::loadPictureTexture(texture, path, largest, size, opaque)) {
        pictureOpaque = opaque;
    } else if (size.x > largest || size.y > largest) {
        DataErrors::report(path, 0, "the room picture is " + text(size.x) + " x " + text(size.y) +
                                        " pixels, larger than the " + text(largest) + " x " + text(largest) +
                                        " this graphics card can show; the room is drawn without it");
    }
    pictureSprite.setTexture(texture);
    pictureSprite.setScale(pictureScale, pictureScale);
    pictureSprite.setPosition(0.f, 0.f);
}

void Room::readFormat(std::istream& format, const std::string& origin)
{
    if (!RoomFormatReader(format, origin).readInto(*this))
        becomeSolid();
}

void Room::readFormat(std::string format, const std::string& origin)
{
    if (!RoomFormatReader(std::move(format), origin).readInto(*this))
        becomeSolid();
}

int Room::shapeAt(int column, int row) const
{
    if (column < 0 || column >= width || row < 0 || row >= height)
        return CellShapes::number(CellShape::Solid);
    const int code = cells[static_cast<std::size_t>(column) + static_cast<std::size_t>(width) * row];
    return cellTypes[static_cast<std::size_t>(code)].shape;
}

bool Room::isWalkable(float x, float y) const
{
    // Written so that a point that is not a number is outside too.
    if (!(x >= 0.f && x < static_cast<float>(width) && y >= 0.f && y < static_cast<float>(height)))
        return false;
    const int column = static_cast<int>(x);
    const int row = static_cast<int>(y);
    return !CellShapes::blocks(shapeAt(column, row), x - static_cast<float>(column), y - static_cast<float>(row));
}

sf::Vector2f Room::clipMove(float oldX, float oldY, float newX, float newY) const
{
    sf::Vector2f move(newX - oldX, newY - oldY);
    bool leftGrid = false;
    if (!(newX >= 0.f && newX < static_cast<float>(width))) {
        move.x = 0.f;
        leftGrid = true;
    }
    if (!(newY >= 0.f && newY < static_cast<float>(height))) {
        move.y = 0.f;
        leftGrid = true;
    }
    if (leftGrid)
        return move;

    const int newColumn = static_cast<int>(newX);
    const int newRow = static_cast<int>(newY);
    const int oldColumn = integerPart(oldX);
    const int oldRow = integerPart(oldY);
    const int shape = shapeAt(newColumn, newRow);
    const auto is = [shape](CellShape named) { return shape == CellShapes::number(named); };
    if (is(CellShape::Open))
        return move;

    const float oldFx = oldX - static_cast<float>(oldColumn);
    const float oldFy = oldY - static_cast<float>(oldRow);
    const float newFx = newX - static_cast<float>(newColumn);
    const float newFy = newY - static_cast<float>(newRow);
    if ((is(CellShape::LeftHalf) || (is(CellShape::RightHalf) && oldColumn == newColumn)) &&
        crossesMiddle(oldFx, newFx)) {
        move.x = 0.f;
        return move;
    }
    if ((is(CellShape::UpperHalf) || (is(CellShape::LowerHalf) && oldRow == newRow)) && crossesMiddle(oldFy, newFy)) {
        move.y = 0.f;
        return move;
    }
    // Here every shape but Open counts as a solid cell, even a number that names no shape.
    const int open = CellShapes::number(CellShape::Open);
    if (shapeAt(newColumn, oldRow) != open)
        move.x = 0.f;
    if (shapeAt(oldColumn, newRow) != open)
        move.y = 0.f;
    return move;
}

void Room::prepareActions(Player* player)
{
    forEachAction([this, player](Action& action) {
        action.setRoom(this);
        action.setPlayer(player);
    });
    forEachAction([](Action& action) { action.beforeCells(); });
    // Row by row: most cells carry no action, and a large room has millions of
    // them. Each row's cells with actions are first listed without a branch per
    // cell (a table of a byte per code says which codes have actions), then handed over.
    std::vector<unsigned char> acting(cellTypes.size());
    for (std::size_t code = 0; code < cellTypes.size(); ++code)
        acting[code] = cellTypes[code].actions.empty() ? 0 : 1;
    handingCells = cells.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<int> actingColumns(handingCells ? static_cast<std::size_t>(width) : 0);
    for (int row = 0; row < height && handingCells; ++row) {
        const CellCode* const line = cells.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        std::size_t found = 0;
        for (int column = 0; column < width; ++column) {
            actingColumns[found] = column;
            found += acting[line[column]];
        }
        for (std::size_t i = 0; i < found; ++i) {
            const int column = actingColumns[i];
            for (const std::unique_ptr<Action>& action : cellTypes[line[column]].actions)
                action->addCell(column, row);
        }
    }
    handingCells = false;
    forEachAction([](Action& action) { action.afterCells(); });
    forEachAction([](Action& action) { action.ready(); });
    if (pictureOpaque) {
        composed = std::make_unique<ComposedRoomPicture>();
        if (!composed->compose(*this))
            composed.reset();
    }
}

void Room::placeCamera()
{
    const sf::Vector2f camera = cameraOrigin();
    pictureSprite.setPosition(-camera.x * cellUnits, -camera.y * cellUnits);
    forEachAction([](Action& action) { action.reposition(); });
    cameraPlaced = true;
}

bool Room::showsComposedPicture(const sf::RenderTarget& target, const sf::Transform& transform) const
{
    return composed && !composedBroken && cameraPlaced && pictureOpaque && useComposedPicture &&
           !pixelEdgeNearPixelCentre(target, transform);
}

bool Room::pixelEdgeNearPixelCentre(const sf::RenderTarget& target, const sf::Transform& transform) const
{
    // The room picture's corner and the corners one picture pixel along each
    // axis, in pixels of the target (its view, then its viewport).
    const sf::View& view = target.getView();
    const sf::Transform toView = view.getTransform() * transform;
    const sf::IntRect viewport = target.getViewport(view);
    const auto toPixels = [&toView, &viewport](sf::Vector2f point) {
        const sf::Vector2f clip = toView.transformPoint(point);
        return sf::Vector2<double>(viewport.left + (clip.x + 1.0) * 0.5 * viewport.width,
                                   viewport.top + (1.0 - clip.y) * 0.5 * viewport.height);
    };
    const sf::Vector2f corner = pictureSprite.getPosition();
    const sf::Vector2<double> origin = toPixels(corner);
    const sf::Vector2<double> alongX = toPixels(corner + sf::Vector2f(pictureScale, 0.f));
    const sf::Vector2<double> alongY = toPixels(corner + sf::Vector2f(0.f, pictureScale));
    const double stepX = alongX.x - origin.x;
    const double stepY = alongY.y - origin.y;
    if (alongX.y != origin.y || alongY.x != origin.x || !(std::fabs(stepX) > 1.0e-3) || !(std::fabs(stepY) > 1.0e-3))
        return true;
    const sf::Vector2u size = picture.getSize();
    const sf::Vector2u targetSize = target.getSize();
    // The edges k = 0 .. pictureSize that land on the target, each tested against the nearest pixel centre.
    const auto nearCentre = [](double first, double step, unsigned edges, unsigned pixels) {
        const double tolerance = 1.0 / 128.0;
        double low = (0.0 - first) / step;
        double high = (static_cast<double>(pixels) - first) / step;
        if (low > high)
            std::swap(low, high);
        const double from = std::max(0.0, std::ceil(low));
        const double to = std::min(static_cast<double>(edges), std::floor(high));
        if (!(to - from < 65536.0))
            return true;
        for (double k = from; k <= to; k += 1.0) {
            const double edge = first + k * step;
            if (std::fabs(edge - std::floor(edge) - 0.5) < tolerance)
                return true;
        }
        return false;
    };
    return nearCentre(origin.x, stepX, size.x, targetSize.x) || nearCentre(origin.y, stepY, size.y, targetSize.y);
}

void Room::keepClearOf(const sf::FloatRect& area)
{
    if (!composed)
        return;
    // Into pixels of the room picture, which the picture's sprite draws at its scale.
    const sf::Vector2f corner = pictureSprite.getPosition();
    composed->keepClearOf(sf::FloatRect((area.left - corner.x) / pictureScale, (area.top - corner.y) / pictureScale,
                                        area.width / pictureScale, area.height / pictureScale));
}

sf::Vector2f Room::cameraOrigin() const
{
    return {viewOrigin(focusX, width, halfViewWidth, viewWidth), viewOrigin(focusY, height, halfViewHeight, viewHeight)};
}

bool Room::pictureCovers(const sf::RenderTarget& target, const sf::Transform& transform) const
{
    if (!pictureOpaque)
        return false;
    // The target's visible area, brought back into the scene's units: the four
    // corners of what the view shows must all lie on the picture.
    const sf::Transform toScene = transform.getInverse() * target.getView().getInverseTransform();
    const sf::FloatRect bounds = pictureSprite.getGlobalBounds();
    const sf::Vector2f corners[4] = {toScene.transformPoint(-1.f, -1.f), toScene.transformPoint(1.f, -1.f),
                                     toScene.transformPoint(-1.f, 1.f), toScene.transformPoint(1.f, 1.f)};
    for (const sf::Vector2f& corner : corners)
        if (!(corner.x >= bounds.left && corner.x <= bounds.left + bounds.width && corner.y >= bounds.top &&
              corner.y <= bounds.top + bounds.height))
            return false;
    return true;
}

void Room::drawBack(sf::RenderTarget& target, sf::RenderStates states) const
{
    // An opaque picture replaces what lies beneath it: the same pixels as
    // blending, for less work.
    sf::RenderStates pictureStates = states;
    if (pictureOpaque)
        pictureStates.blendMode = sf::BlendNone;
    bool drawn = false;
    if (showsComposedPicture(target, states.transform)) {
        drawn = composed->draw(target, pictureStates, pictureSprite);
        // A tile that cannot be made: from now on the room picture and every picture, as before composing.
        composedBroken = !drawn;
    }
    if (!drawn)
        target.draw(pictureSprite, pictureStates);
    forEachAction([&target, &states](const Action& action) { action.drawBack(target, states); });
}

void Room::drawFront(sf::RenderTarget& target, sf::RenderStates states) const
{
    forEachAction([&target, &states](const Action& action) { action.drawFront(target, states); });
    // The hints come last: a picture in front of the player never hides what Z would answer.
    forEachAction([&target, &states](const Action& action) { action.drawHints(target, states); });
}

void Room::update(float dt)
{
    forEachAction([dt](Action& action) { action.update(dt); });
}
