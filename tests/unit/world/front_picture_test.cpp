// Every front picture of every shipped room, walked around: wherever the
// player can stand with its feet south of a front picture's base line (the
// bottom of the cell it stands on), the player stands before it, so the
// picture must cover neither the player nor the speech bubble over its head.
#include "script/condition_action.hpp"
#include "script/render_action.hpp"
#include "world/player.hpp"
#include "world/room.hpp"
#include "support/test_environment.hpp"
#include "unit/world/world_test_support.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {
constexpr int pixelsPerCell = 16;   // room picture pixels along a cell
constexpr float designPerPixel = 4.f;  // design units along a room picture pixel

// A box in room picture pixels, relative to the player's feet: [left, right) x [top, bottom).
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The opaque part of a sprite's picture, in room pixels relative to `offset` (design units).
PixelBox opaqueBox(const sf::Sprite& sprite, sf::Vector2f offset)
{
    const sf::Image image = sprite.getTexture()->copyToImage();
    const sf::IntRect frame = sprite.getTextureRect();
    // Every frame of the sheet row counts: the player turns and steps.
    int low = frame.height, high = -1, leftmost = frame.width, rightmost = -1;
    const sf::Vector2u size = image.getSize();
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x)
            if (image.getPixel(x, y).a > 0) {
                const int fx = static_cast<int>(x) % frame.width;
                const int fy = static_cast<int>(y) % frame.height;
                low = std::min(low, fy);
                high = std::max(high, fy);
                leftmost = std::min(leftmost, fx);
                rightmost = std::max(rightmost, fx);
            }
    const sf::Vector2f scale = sprite.getScale();
    const sf::Vector2f origin = sprite.getOrigin();
    const auto toPixels = [&](float design) { return design / designPerPixel; };
    PixelBox box;
    box.left = static_cast<int>(std::floor(toPixels(offset.x + (leftmost - origin.x) * scale.x)));
    box.right = static_cast<int>(std::ceil(toPixels(offset.x + (rightmost + 1 - origin.x) * scale.x)));
    box.top = static_cast<int>(std::floor(toPixels(offset.y + (low - origin.y) * scale.y)));
    box.bottom = static_cast<int>(std::ceil(toPixels(offset.y + (high + 1 - origin.y) * scale.y)));
    return box;
}

struct FrontPicture {
    std::string name;
    sf::Image image;
    sf::Vector2f anchor;  // bottom-left corner, in cells
};

void collectFrontPictures(const Action& action, std::vector<FrontPicture>& into)
{
    if (const auto* picture = dynamic_cast<const RenderAction*>(&action)) {
        if (picture->behind)
            return;
        const sf::Image image = picture->texture.copyToImage();
        for (const sf::Vector2f& anchor : picture->anchorList())
            into.push_back({picture->lines.empty() ? std::string() : picture->lines[0], image, anchor});
    } else if (const auto* branch = dynamic_cast<const ConditionAction*>(&action)) {
        // Every outcome's pictures, whichever the game state shows.
        for (const auto& child : branch->children)
            collectFrontPictures(*child, into);
    }
}

// Opaque pixels of a picture, as a table of sums over the room's pixels, so a
// box of the room is tested at once.
class CoverageTable {
public:
    CoverageTable(const FrontPicture& picture, int roomWidth, int roomHeight)
        : width(roomWidth * pixelsPerCell), height(roomHeight * pixelsPerCell),
          sums(static_cast<std::size_t>((width + 1) * (height + 1)), 0)
    {
        const sf::Vector2u size = picture.image.getSize();
        const int left = static_cast<int>(picture.anchor.x) * pixelsPerCell;
        const int top = static_cast<int>(picture.anchor.y) * pixelsPerCell - static_cast<int>(size.y);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int px = x - left;
                const int py = y - top;
                const bool opaque = px >= 0 && py >= 0 && px < static_cast<int>(size.x) &&
                                    py < static_cast<int>(size.y) &&
                                    picture.image.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py)).a > 0;
                at(x + 1, y + 1) = at(x, y + 1) + at(x + 1, y) - at(x, y) + (opaque ? 1 : 0);
            }
    }

    // Opaque pixels inside [left, right) x [top, bottom), clipped to the room.
    int count(int left, int top, int right, int bottom) const
    {
        left = std::clamp(left, 0, width);
        right = std::clamp(right, 0, width);
        top = std::clamp(top, 0, height);
        bottom = std::clamp(bottom, 0, height);
        if (left >= right || top >= bottom)
            return 0;
        return at(right, bottom) - at(left, bottom) - at(right, top) + at(left, top);
    }

private:
    int& at(int x, int y) { return sums[static_cast<std::size_t>(y * (width + 1) + x)]; }
    int at(int x, int y) const { return sums[static_cast<std::size_t>(y * (width + 1) + x)]; }

    int width;
    int height;
    std::vector<int> sums;
};

// Where the player can stand: all four corners of its feet on walkable ground.
bool standsOn(const Room& room, float x, float y)
{
    return room.isWalkable(x - 0.45f, y) && room.isWalkable(x + 0.45f, y) && room.isWalkable(x - 0.45f, y - 0.3f) &&
           room.isWalkable(x + 0.45f, y - 0.3f);
}

std::vector<std::string> shippedRooms()
{
    std::vector<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QP_GAME_DIR) / "Files" / "rooms"))
        if (std::filesystem::is_regular_file(entry.path() / "format.txt"))
            ids.push_back(entry.path().filename().string());
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(FrontPictures, NoFrontPictureCoversAPlayerStandingBeforeIt)
{
    keepGraphicsContext();
    const TempGameDir game(true);  // the built rooms and pictures
    const std::vector<std::string> rooms = shippedRooms();
    ASSERT_GE(rooms.size(), 5u) << "the built game has its rooms";
    int frontPictures = 0;
    int positionsBefore = 0;
    for (const std::string& id : rooms) {
        Room room(id);
        EXPECT_GT(room.cellTypes.size(), 1u) << id << " was not read";
        Player player(room);
        room.prepareActions(&player);  // the pictures take their cells
        player.x = 1.5f;
        player.y = 1.5f;
        player.update(0.f);
        const sf::Vector2f feet = player.characterSprite().getPosition();
        const PixelBox body = opaqueBox(player.characterSprite(), {0.f, 0.f});
        const PixelBox bubble = opaqueBox(player.emoteIcon(), player.emoteIcon().getPosition() - feet);
        std::vector<FrontPicture> pictures;
        room.forEachAction([&](const Action& action) { collectFrontPictures(action, pictures); });
        for (const FrontPicture& picture : pictures) {
            ++frontPictures;
            const CoverageTable covered(picture, room.width, room.height);
            int reported = 0;
            // Every standing place on a grid of a sixteenth of a cell.
            for (int fy = 0; fy <= room.height * pixelsPerCell; ++fy)
                for (int fx = 0; fx <= room.width * pixelsPerCell; ++fx) {
                    const float x = static_cast<float>(fx) / pixelsPerCell;
                    const float y = static_cast<float>(fy) / pixelsPerCell;
                    if (y <= picture.anchor.y || !standsOn(room, x, y))
                        continue;
                    ++positionsBefore;
                    const PixelBox boxes[2] = {body, bubble};
                    for (int which = 0; which < 2; ++which) {
                        const PixelBox& box = boxes[which];
                        const int hidden =
                            covered.count(fx + box.left, fy + box.top, fx + box.right, fy + box.bottom);
                        if (hidden > 0 && reported++ < 3)
                            ADD_FAILURE() << id << ": " << picture.name << " on the cell ending at ("
                                          << picture.anchor.x << ", " << picture.anchor.y << ") covers "
                                          << hidden << " pixels of the player" << (which == 0 ? " " : "'s bubble ")
                                          << "standing before it at (" << x << ", " << y << ")";
                    }
                }
        }
    }
    EXPECT_GE(frontPictures, 4) << "the rooms' front pictures were not found";
    EXPECT_GT(positionsBefore, 0) << "no place south of any front picture was tried";
}
}
