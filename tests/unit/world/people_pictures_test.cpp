// The people of the shipped rooms are pictures of their own that breathe,
// blink and turn their heads: each stands on one cell as a strip of frames
// that the game shows in turn, and the strip really moves.
#include "script/render_action.hpp"
#include "world/player.hpp"
#include "world/room.hpp"
#include "support/test_environment.hpp"
#include "unit/world/world_test_support.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <string>
#include <vector>

namespace {

struct Person {
    const char* room;
    const char* picture;
};

const Person people[] = {
    {"quorvin_classroom", "anna.png"},  {"quorvin_classroom", "milo.png"},   {"quorvin_hallway", "quorvin.png"},
    {"quorvin_library", "vell.png"},    {"quorvin_courtyard", "vasile.png"},
};

const RenderAction* pictureRecord(const Room& room, const std::string& picture)
{
    for (const CellType& type : room.cellTypes)
        for (const auto& action : type.actions)
            if (const auto* render = dynamic_cast<const RenderAction*>(action.get()))
                if (!render->lines.empty() && render->lines[0] == picture)
                    return render;
    return nullptr;
}

bool sameFrame(const sf::Image& strip, int width, int a, int b)
{
    for (unsigned y = 0; y < strip.getSize().y; ++y)
        for (int x = 0; x < width; ++x)
            if (strip.getPixel(static_cast<unsigned>(a * width + x), y) !=
                strip.getPixel(static_cast<unsigned>(b * width + x), y))
                return false;
    return true;
}

TEST(PeoplePictures, EveryPersonIsAStripOfFramesThatMoves)
{
    keepGraphicsContext();
    const TempGameDir game(true);  // the built rooms and pictures
    for (const Person& person : people) {
        SCOPED_TRACE(std::string(person.room) + "/" + person.picture);
        CapturedStream errors(std::cerr);
        Room room(person.room);
        Player player(room);
        room.prepareActions(&player);
        EXPECT_EQ(errors.text(), "") << "the room and the strip load without a report";
        const RenderAction* record = pictureRecord(room, person.picture);
        ASSERT_NE(record, nullptr) << "a picture record shows the person";
        EXPECT_TRUE(record->behind) << "drawn behind the player, as the room picture was";
        EXPECT_EQ(record->anchorCount(), 1u) << "the person stands on one cell";
        ASSERT_GT(record->frameCount, 1) << "the person is a strip of frames";
        const sf::Image strip = record->texture.copyToImage();
        ASSERT_GT(strip.getSize().x, 0u);
        EXPECT_EQ(strip.getSize().x % static_cast<unsigned>(record->frameCount), 0u) << "equal frames";
        const int width = static_cast<int>(strip.getSize().x) / record->frameCount;
        // Some stance is held for several frames, and the person does not always stand as in the first frame.
        int changes = 0;
        for (int frame = 1; frame < record->frameCount; ++frame)
            if (!sameFrame(strip, width, frame - 1, frame))
                ++changes;
        EXPECT_GE(changes, 2) << "the person moves and comes back";
        EXPECT_LT(changes, record->frameCount / 3) << "a stance lasts longer than a frame: stillness, then a blink";
    }
}

} // namespace
