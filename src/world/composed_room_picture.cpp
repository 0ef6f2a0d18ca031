#include "world/composed_room_picture.hpp"

#include "script/condition_action.hpp"
#include "script/render_action.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
constexpr int pixelsPerCell = Room::pixelsPerCell;

// The pixels of the room picture that the picture of `action` on `anchor` covers
// (one frame of a strip): its bottom-left corner on the bottom-left corner of its cell.
sf::IntRect coverOf(const RenderAction& action, sf::Vector2f anchor)
{
    const sf::IntRect frame = action.frameRect();
    const int width = std::abs(frame.width);
    const int height = std::abs(frame.height);
    const int left = static_cast<int>(anchor.x) * pixelsPerCell;
    const int bottom = static_cast<int>(anchor.y) * pixelsPerCell;
    return {left, bottom - height, width, height};
}

// The anchors of `action` whose pictures may reach onto a room picture of
// `picture` pixels, in cell order (a few more, never fewer: the others cover
// none of its pixels, so they change nothing of what is composed). A large
// room's pictures mostly stand off its picture, and are not even listed.
void anchorsNear(const RenderAction& action, sf::Vector2u picture, std::vector<sf::Vector2f>& found)
{
    const sf::IntRect frame = action.frameRect();
    const int widthCells = std::abs(frame.width) / pixelsPerCell + 1;
    const int heightCells = std::abs(frame.height) / pixelsPerCell + 1;
    const int columns = static_cast<int>(std::min<unsigned>(picture.x / pixelsPerCell, 1u << 24));
    const int rows = static_cast<int>(std::min<unsigned>(picture.y / pixelsPerCell, 1u << 24));
    action.anchorsIn(-widthCells - 1, columns + 1, -1, rows + heightCells + 1, found);
}

// Every picture the branches in `action` may draw in the given layer, whatever
// their conditions choose (a branch can hold branches), of those that may reach
// onto a room picture of `picture` pixels.
template <class Visit>
void forEachBranchPicture(const Action& action, bool front, sf::Vector2u picture, std::vector<sf::Vector2f>& scratch,
                          Visit&& visit)
{
    const auto* branch = dynamic_cast<const ConditionAction*>(&action);
    if (!branch)
        return;
    for (const std::unique_ptr<Action>& child : branch->children) {
        if (const auto* pictures = dynamic_cast<const RenderAction*>(child.get())) {
            if (pictures->behind != front) {
                anchorsNear(*pictures, picture, scratch);
                for (const sf::Vector2f& anchor : scratch)
                    visit(coverOf(*pictures, anchor));
            }
        } else {
            forEachBranchPicture(*child, front, picture, scratch, visit);
        }
    }
}

// The cells of the room picture that a picture drawn live touches: a still
// picture that touches one of them is drawn live too (it may have to cover the
// live one). By whole cells, so a few more pictures than needed may be drawn
// live, never fewer.
class LiveCells {
public:
    explicit LiveCells(sf::Vector2u picture)
        : width(static_cast<long long>(picture.x)), height(static_cast<long long>(picture.y)),
          columns((width + pixelsPerCell - 1) / pixelsPerCell), rows((height + pixelsPerCell - 1) / pixelsPerCell),
          cells(static_cast<std::size_t>(columns * rows), 0)
    {
    }

    bool inside(const sf::IntRect& cover) const
    {
        return cover.left >= 0 && cover.top >= 0 && static_cast<long long>(cover.left) + cover.width <= width &&
               static_cast<long long>(cover.top) + cover.height <= height;
    }
    void mark(const sf::IntRect& cover)
    {
        visit(cover, [](std::uint8_t& cell) {
            cell = 1;
            return false;
        });
    }
    bool touched(const sf::IntRect& cover)
    {
        return visit(cover, [](std::uint8_t& cell) { return cell != 0; });
    }

private:
    // Calls `at` on each cell the cover touches on the picture, until it answers true.
    template <class At>
    bool visit(const sf::IntRect& cover, At&& at)
    {
        const long long left = std::max<long long>(cover.left, 0);
        const long long top = std::max<long long>(cover.top, 0);
        const long long right = std::min<long long>(static_cast<long long>(cover.left) + cover.width, width);
        const long long bottom = std::min<long long>(static_cast<long long>(cover.top) + cover.height, height);
        if (left >= right || top >= bottom)
            return false;
        for (long long row = top / pixelsPerCell; row <= (bottom - 1) / pixelsPerCell; ++row)
            for (long long column = left / pixelsPerCell; column <= (right - 1) / pixelsPerCell; ++column)
                if (at(cells[static_cast<std::size_t>(row * columns + column)]))
                    return true;
        return false;
    }

    long long width;
    long long height;
    long long columns;
    long long rows;
    std::vector<std::uint8_t> cells;
};
}

ComposedRoomPicture::ComposedRoomPicture() = default;

ComposedRoomPicture::~ComposedRoomPicture() = default;

bool ComposedRoomPicture::inFront(const Piece& piece)
{
    return !piece.action->behind;
}

bool ComposedRoomPicture::compose(Room& room)
{
    const sf::Vector2u size = room.picture.getSize();
    if (!room.picture.get() || size.x == 0 || size.y == 0)
        return false;
    LiveCells live(size);
    std::vector<sf::IntRect> covers;
    std::vector<sf::Vector2f> anchors;
    // The game's order: the back layer, then the front; by action, then by cell.
    for (const bool front : {false, true})
        room.forEachAction([&](Action& action) {
            auto* pictures = dynamic_cast<RenderAction*>(&action);
            if (!pictures) {
                forEachBranchPicture(action, front, size, anchors,
                                     [&live](const sf::IntRect& cover) { live.mark(cover); });
                return;
            }
            const sf::Vector2u ownSize = pictures->texture.getSize();
            if (pictures->behind == front || ownSize.x == 0 || ownSize.y == 0)
                return;
            const bool still = pictures->frameCount <= 1;
            anchorsNear(*pictures, size, anchors);
            for (const sf::Vector2f& anchor : anchors) {
                const sf::IntRect cover = coverOf(*pictures, anchor);
                if (still && live.inside(cover) && !live.touched(cover)) {
                    pieces.push_back({pictures, anchor});
                    covers.push_back(cover);
                } else {
                    live.mark(cover);
                }
            }
        });
    if (pieces.empty())
        return false;
    roomPicture = room.picture.get();
    pictureSize = size;
    tileColumns = static_cast<int>((size.x + tileSide - 1) / tileSide);
    tileRows = static_cast<int>((size.y + tileSide - 1) / tileSide);
    tileAt.assign(static_cast<std::size_t>(tileColumns) * static_cast<std::size_t>(tileRows), -1);
    places.build(std::move(covers), size.x, size.y);
    isLent.assign(pieces.size(), 0);
    isWanted.assign(pieces.size(), 0);
    // Each action's pieces follow one another, in the order of its cells.
    anchors.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        anchors.push_back(pieces[i].anchor);
        if (i + 1 == pieces.size() || pieces[i + 1].action != pieces[i].action) {
            pieces[i].action->leaveToRoomPicture(anchors);
            anchors.clear();
        }
    }
    return true;
}

std::size_t ComposedRoomPicture::tileCount() const
{
    return static_cast<std::size_t>(std::count_if(tiles.begin(), tiles.end(), [](const Tile& tile) { return tile.column >= 0; }));
}

sf::IntRect ComposedRoomPicture::tileArea(int column, int row) const
{
    const int left = column * tileSide;
    const int top = row * tileSide;
    return {left, top, std::min(tileSide, static_cast<int>(pictureSize.x) - left),
            std::min(tileSide, static_cast<int>(pictureSize.y) - top)};
}

ComposedRoomPicture::Tile* ComposedRoomPicture::tileFor(int column, int row)
{
    int& place = tileAt[static_cast<std::size_t>(row) * static_cast<std::size_t>(tileColumns) +
                        static_cast<std::size_t>(column)];
    if (place >= 0) {
        tiles[static_cast<std::size_t>(place)].lastShown = frameNumber;
        return &tiles[static_cast<std::size_t>(place)];
    }
    // A tile not shown in the latest two frames is reused once enough are kept; else a new one.
    std::size_t chosen = tiles.size();
    if (tiles.size() >= tilesKept) {
        for (std::size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i].lastShown + 1 < frameNumber &&
                (chosen == tiles.size() || tiles[i].lastShown < tiles[chosen].lastShown))
                chosen = i;
    }
    if (chosen == tiles.size())
        tiles.emplace_back();
    Tile& tile = tiles[chosen];
    if (tile.column >= 0)
        tileAt[static_cast<std::size_t>(tile.row) * static_cast<std::size_t>(tileColumns) +
               static_cast<std::size_t>(tile.column)] = -1;
    tile.column = -1;
    tile.row = -1;
    const sf::IntRect area = tileArea(column, row);
    const sf::Vector2u side(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
    if (!tile.canvas || tile.canvas->getSize() != side) {
        tile.canvas = std::make_unique<sf::RenderTexture>();
        if (!tile.canvas->create(side.x, side.y)) {
            tile.canvas.reset();
            return nullptr;
        }
    }
    // The tile's own pixels, drawn in room picture pixels.
    tile.canvas->setView(sf::View(sf::FloatRect(area)));
    tile.column = column;
    tile.row = row;
    tile.lastShown = frameNumber;
    place = static_cast<int>(chosen);
    paint(tile, area);
    tile.canvas->display();
    return &tile;
}

bool ComposedRoomPicture::draw(sf::RenderTarget& target, const sf::RenderStates& states, const sf::Sprite& roomSprite)
{
    ++frameNumber;
    // The part of the room picture the target shows, in its pixels.
    const sf::Transform toTarget = states.transform * roomSprite.getTransform();
    const sf::FloatRect shown =
        target.getView().getInverseTransform().transformRect(sf::FloatRect(-1.f, -1.f, 2.f, 2.f));
    const sf::FloatRect area = toTarget.getInverse().transformRect(shown);
    if (!std::isfinite(area.left) || !std::isfinite(area.top) || !std::isfinite(area.width) ||
        !std::isfinite(area.height))
        return false;
    const auto tileOf = [](float pixel, int count) {
        return static_cast<int>(std::clamp(std::floor(pixel / static_cast<float>(tileSide)), 0.f,
                                           static_cast<float>(count - 1)));
    };
    const int firstColumn = tileOf(area.left, tileColumns);
    const int lastColumn = tileOf(area.left + area.width, tileColumns);
    const int firstRow = tileOf(area.top, tileRows);
    const int lastRow = tileOf(area.top + area.height, tileRows);
    // Every tile is made first, so that a tile that cannot be made leaves the frame to the room picture.
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (!tileFor(column, row))
                return false;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const Tile& tile = tiles[static_cast<std::size_t>(
                tileAt[static_cast<std::size_t>(row) * static_cast<std::size_t>(tileColumns) +
                       static_cast<std::size_t>(column)])];
            const sf::IntRect tilePixels = tileArea(column, row);
            sf::RenderStates tileStates = states;
            tileStates.transform = toTarget;
            tileStates.transform.translate(static_cast<float>(tilePixels.left), static_cast<float>(tilePixels.top));
            target.draw(sf::Sprite(tile.canvas->getTexture()), tileStates);
        }
    return true;
}

void ComposedRoomPicture::paint(const sf::IntRect& region)
{
    for (Tile& tile : tiles) {
        if (tile.column < 0)
            continue;
        sf::IntRect part;
        if (tileArea(tile.column, tile.row).intersects(region, part)) {
            paint(tile, part);
            tile.canvas->display();
        }
    }
}

void ComposedRoomPicture::paint(Tile& tile, const sf::IntRect& region)
{
    sf::RenderTexture& canvas = *tile.canvas;
    sf::Sprite base(*roomPicture, region);
    base.setPosition(static_cast<float>(region.left), static_cast<float>(region.top));
    canvas.draw(base, sf::RenderStates(sf::BlendNone));
    places.find(region, found);
    const RenderAction* batchAction = nullptr;
    const auto drawBatch = [this, &batchAction, &canvas] {
        if (batch.empty())
            return;
        // As the action draws its pictures in a frame: an opaque one replaces what lies beneath.
        const sf::RenderStates states(batchAction->opaque ? sf::BlendNone : sf::BlendAlpha, sf::Transform::Identity,
                                      batchAction->texture.get(), nullptr);
        canvas.draw(batch.data(), batch.size(), sf::Triangles, states);
        batch.clear();
    };
    for (const std::uint32_t n : found) {
        if (isLent[n])
            continue;
        const Piece& piece = pieces[n];
        if (piece.action != batchAction) {
            drawBatch();
            batchAction = piece.action;
        }
        const sf::IntRect cover = places.rectangle(n);
        sf::IntRect cut;
        cover.intersects(region, cut);
        const float left = static_cast<float>(cut.left);
        const float top = static_cast<float>(cut.top);
        const float right = static_cast<float>(cut.left + cut.width);
        const float bottom = static_cast<float>(cut.top + cut.height);
        const float u = static_cast<float>(cut.left - cover.left);
        const float v = static_cast<float>(cut.top - cover.top);
        const float uEnd = u + static_cast<float>(cut.width);
        const float vEnd = v + static_cast<float>(cut.height);
        const sf::Color colour = sf::Color::White;
        const sf::Vertex topLeft({left, top}, colour, {u, v});
        const sf::Vertex bottomLeft({left, bottom}, colour, {u, vEnd});
        const sf::Vertex topRight({right, top}, colour, {uEnd, v});
        const sf::Vertex bottomRight({right, bottom}, colour, {uEnd, vEnd});
        batch.insert(batch.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
    }
    drawBatch();
}

void ComposedRoomPicture::keepClearOf(const sf::FloatRect& area)
{
    if (pieces.empty())
        return;
    wanted.clear();
    const auto pixel = [](float value) {
        return static_cast<int>(std::clamp(value, -1.0e8f, 1.0e8f));
    };
    if (std::isfinite(area.left) && std::isfinite(area.top) && std::isfinite(area.width) &&
        std::isfinite(area.height) && area.width > 0.f && area.height > 0.f) {
        // Whole pixels, and one more on each side, so rounding never leaves a picture in.
        const int left = pixel(std::floor(area.left)) - 1;
        const int top = pixel(std::floor(area.top)) - 1;
        const int right = pixel(std::ceil(area.left + area.width)) + 1;
        const int bottom = pixel(std::ceil(area.top + area.height)) + 1;
        places.find(sf::IntRect(left, top, right - left, bottom - top), found);
        for (const std::uint32_t n : found)
            if (inFront(pieces[n])) {
                wanted.push_back(n);
                isWanted[n] = 1;
            }
    }
    // A front picture drawn after a handed-back one and overlapping it must cover it: handed back too.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::uint32_t earlier = wanted[i];
        places.find(places.rectangle(earlier), found);
        for (const std::uint32_t n : found)
            if (n > earlier && inFront(pieces[n]) && !isWanted[n]) {
                wanted.push_back(n);
                isWanted[n] = 1;
            }
    }
    for (const std::uint32_t n : wanted)
        isWanted[n] = 0;
    std::sort(wanted.begin(), wanted.end());
    if (wanted == lent)
        return;
    changed.clear();
    std::set_symmetric_difference(lent.begin(), lent.end(), wanted.begin(), wanted.end(), std::back_inserter(changed));
    for (const std::uint32_t n : lent) {
        isLent[n] = 0;
        pieces[n].action->takeBackHanded();
    }
    lent.swap(wanted);
    for (const std::uint32_t n : lent) {
        isLent[n] = 1;
        pieces[n].action->handBack(pieces[n].anchor);
    }
    for (const std::uint32_t n : changed)
        paint(places.rectangle(n));
}
