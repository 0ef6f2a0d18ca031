/*
 * Draws a room's render pictures over the room picture the cheap way: still, on-picture pictures
 * are baked into an off-screen copy of the room picture, and only the pictures that must lie over
 * the copy are batched each frame. The constructor gathers one batch per picture action, back
 * actions first, and buckets anchors by row. prepare() must run before drawPicture() and draw()
 * each frame: it picks the pictures in view, decides which go over the copy, recomposes the copy
 * when that set changes, and builds the vertices the two draw calls use.
 */
#include "composed_floor.hpp"
#include "picture_floor.hpp"

#include "script/render_action.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float roomScale = Room::pictureScale;   // picture pixels to design units
constexpr float cellSize = Room::cellUnits;        // design units per cell
constexpr int cellPixels = 16;     // room picture pixels per cell
}

ComposedFloor::ComposedFloor(const Room& shown) : room(shown)
{
    // Two passes, behind first, so batches keep back actions ahead of front ones; actions without
    // anchors or with an empty texture get no batch.
    for (const bool behind : {true, false})
        room.forEachAction([this, behind](const Action& action) {
            const auto* pictures = dynamic_cast<const RenderAction*>(&action);
            if (!pictures || pictures->behind != behind || pictures->anchorCount() == 0 ||
                pictures->texture.getSize().x == 0)
                return;
            Batch batch;
            batch.action = pictures;
            batch.anchors = pictures->anchorList();
            int firstRow = 0;
            int lastRow = 0;
            // The row span comes from the floored anchor y, so anchors at y 2.9 and 7.1 give
            // firstRow 2 and eight buckets; byRow[r] lists anchors whose row is firstRow + r.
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
    const sf::Vector2u size = room.picture.getSize();
    // The copy is exactly the room picture's size, so drawPicture can swap it into the room sprite
    // without changing the sprite's rect.
    copy.create(size.x, size.y);
    probe.create(1, 1);
    composeCopy();
}

sf::IntRect ComposedFloor::pixelsOf(const Batch& batch, std::uint32_t number) const
{
    const sf::IntRect rect = batch.action->frameRect();
    // Anchors name the cell under a picture's bottom-left corner: anchor (3.7, 5.2) with a 16 x 32
    // frame gives left 48, bottom 80, so the rect is (48, 48, 16, 32).
    const int left = static_cast<int>(batch.anchors[number].x) * cellPixels;
    const int bottom = static_cast<int>(batch.anchors[number].y) * cellPixels;
    return {left, bottom - std::abs(rect.height), std::abs(rect.width), std::abs(rect.height)};
}

bool ComposedFloor::onPicture(const sf::IntRect& pixels) const
{
    const sf::Vector2u size = room.picture.getSize();
    // True only when the whole rect lies inside the room picture; a picture reaching past any edge
    // cannot be baked into the copy.
    return pixels.left >= 0 && pixels.top >= 0 && pixels.left + pixels.width <= static_cast<int>(size.x) &&
           pixels.top + pixels.height <= static_cast<int>(size.y);
}

// The room picture, then every still picture on it but those held off, in the game's order.
void ComposedFloor::composeCopy()
{
    ++composeCount;
    // composed counts the pictures baked in this time, so it stays zero when the room has no
    // picture texture.
    composed = 0;
    const sf::Texture* picture = room.picture.get();
    if (!picture)
        return;
    // BlendNone overwrites every pixel of the copy, so nothing from an earlier composition
    // survives.
    copy.draw(sf::Sprite(*picture), sf::RenderStates(sf::BlendNone));
    std::vector<sf::Vertex> vertices;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const RenderAction& pictures = *batches[b].action;
        // Pictures with several frames change over time and are always drawn over the copy
        // instead.
        if (pictures.frameCount > 1)
            continue;
        vertices.clear();
        const sf::Vector2u size = pictures.texture.getSize();
        const float width = static_cast<float>(size.x);
        const float height = static_cast<float>(size.y);
        for (std::uint32_t i = 0; i < batches[b].anchors.size(); ++i) {
            const sf::IntRect pixels = pixelsOf(batches[b], i);
            // Held-off pictures are drawn over the copy in the frame; baking them in as well would
            // show a blended picture twice and could put it under one drawn before it.
            if (!onPicture(pixels) || std::find(heldOff.begin(), heldOff.end(), Held{b, i}) != heldOff.end())
                continue;
            const float left = static_cast<float>(pixels.left);
            const float top = static_cast<float>(pixels.top);
            // Texture coordinates span the whole texture, one quad per anchor as two triangles.
            const sf::Vertex topLeft({left, top}, sf::Color::White, {0.f, 0.f});
            const sf::Vertex bottomLeft({left, top + height}, sf::Color::White, {0.f, height});
            const sf::Vertex topRight({left + width, top}, sf::Color::White, {width, 0.f});
            const sf::Vertex bottomRight({left + width, top + height}, sf::Color::White, {width, height});
            vertices.insert(vertices.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
            ++composed;
        }
        if (!vertices.empty())
            copy.draw(vertices.data(), vertices.size(), sf::Triangles,
                      sf::RenderStates(pictures.opaque ? sf::BlendNone : sf::BlendAlpha, sf::Transform::Identity,
                                       pictures.texture.get(), nullptr));
    }
    copy.display();
    // The renderer draws when a picture is used: drawing a pixel of the copy and
    // reading it back has the copy drawn now, outside the floor's time.
    probe.draw(sf::Sprite(copy.getTexture(), sf::IntRect(0, 0, 1, 1)));
    probe.display();
    probe.getTexture().copyToImage();
}

void ComposedFloor::prepare(const sf::RenderTarget& target, const sf::Transform& transform,
                            const sf::FloatRect& player)
{
    // The view's clip square (-1..1) taken back through the view gives the world rect the target
    // shows; the scene transform's inverse then brings it into room units.
    const sf::FloatRect shown =
        target.getView().getInverseTransform().transformRect(sf::FloatRect(-1.f, -1.f, 2.f, 2.f));
    const sf::FloatRect area = transform.getInverse().transformRect(shown);
    const sf::Vector2f camera = room.cameraOrigin();
    const sf::Vector2f corner = room.pictureSprite.getPosition();
    // When pixel edges fall near pixel centres, the copy is not drawn and every picture in view
    // goes over the room picture.
    copyShown = !room.pixelEdgeNearPixelCentre(target, transform);
    // Where the player is drawn, in room picture pixels, a pixel wider all round.
    const sf::FloatRect playerPixels((player.left - corner.x) / roomScale - 1.f, (player.top - corner.y) / roomScale - 1.f,
                                     player.width / roomScale + 2.f, player.height / roomScale + 2.f);
    // The pictures in view, in the game's order; those drawn over the copy decided on the way.
    std::vector<sf::IntRect> drawnPixels;
    std::vector<Held> wanted;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        Batch& batch = batches[b];
        const RenderAction& pictures = *batch.action;
        const sf::IntRect rect = pictures.frameRect();
        const float width = static_cast<float>(std::abs(rect.width));
        const float height = static_cast<float>(std::abs(rect.height));
        const float top = camera.y + area.top / cellSize;
        // The bottom bound is widened by the picture's height, since a picture anchored below the
        // view can still reach up into it; one extra row each side absorbs rounding.
        const float bottom = camera.y + (area.top + area.height + height * roomScale) / cellSize;
        const int first = std::max(0, static_cast<int>(std::floor(top)) - 1 - batch.firstRow);
        const int last = std::min(static_cast<int>(batch.byRow.size()) - 1,
                                  static_cast<int>(std::floor(bottom)) + 1 - batch.firstRow);
        batch.showing.clear();
        for (int row = first; row <= last; ++row)
            for (const std::uint32_t index : batch.byRow[static_cast<std::size_t>(row)]) {
                const sf::Vector2f at = pictures.placeOnScreen(batch.anchors[index]);
                if (sf::FloatRect(at.x, at.y - height * roomScale, width * roomScale, height * roomScale)
                        .intersects(area))
                    batch.showing.push_back(index);
            }
        // Sorting by anchor number restores the cell order the game draws in, lost by visiting
        // rows.
        std::sort(batch.showing.begin(), batch.showing.end());
        batch.drawn.clear();
        for (const std::uint32_t index : batch.showing) {
            const sf::IntRect pixels = pixelsOf(batch, index);
            // A picture goes over the copy if it cannot be baked in, is a front picture touching
            // the player, or overlaps a picture already chosen earlier in the game's order, which
            // keeps the painter's order right.
            bool over = !copyShown || pictures.frameCount > 1 || !onPicture(pixels) ||
                        (!pictures.behind && sf::FloatRect(pixels).intersects(playerPixels));
            for (std::size_t d = 0; d < drawnPixels.size() && !over; ++d)
                over = drawnPixels[d].intersects(pixels);
            if (!over)
                continue;
            batch.drawn.push_back(index);
            drawnPixels.push_back(pixels);
            if (pictures.frameCount <= 1 && onPicture(pixels))
                wanted.push_back({b, index});
        }
    }
    // The copy is recomposed only when the held-off set changes and the copy is shown; the
    // comparison depends on order, which prepare keeps fixed.
    if (copyShown && !(wanted == heldOff)) {
        heldOff = wanted;
        composeCopy();
    }
    // Every batch's vertices are rebuilt, so a batch with nothing drawn ends up empty and draw
    // skips it.
    for (Batch& batch : batches)
        pictureCorners(*batch.action, batch.anchors, batch.drawn, transform, batch.vertices);
}

void ComposedFloor::drawPicture(sf::RenderTarget& target, const sf::Transform& transform) const
{
    // The copy keeps the room sprite's position, scale and rect; BlendNone replaces the target's
    // pixels, so no clear is needed.
    sf::Sprite picture = room.pictureSprite;
    if (copyShown)
        picture.setTexture(copy.getTexture());
    sf::RenderStates opaque(transform);
    opaque.blendMode = sf::BlendNone;
    target.draw(picture, opaque);
}

void ComposedFloor::draw(sf::RenderTarget& target, bool behind) const
{
    for (const Batch& batch : batches) {
        if (batch.action->behind != behind || batch.vertices.empty())
            continue;
        // Identity transform: prepare already gave the scene's transform to pictureCorners when
        // building these vertices.
        const sf::RenderStates states(batch.action->opaque ? sf::BlendNone : sf::BlendAlpha, sf::Transform::Identity,
                                      batch.action->texture.get(), nullptr);
        target.draw(batch.vertices.data(), batch.vertices.size(), sf::Triangles, states);
    }
}

std::size_t ComposedFloor::pictureCount() const
{
    std::size_t count = 0;
    for (const Batch& batch : batches)
        count += batch.vertices.size() / 6;
    return count;
}
