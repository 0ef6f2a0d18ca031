/*
 * Checks how a TeleportAction reads its target room and exit direction, and when it sends the
 * player on. Each test builds a room from grid text with PreparedRoom, sets the player's position
 * and held direction with walk, advances time with room->update, and then looks at the scene
 * handed to the headless game and at previousRoomId. A passage that fires queues a WalkingScene as
 * pendingScene, sets removeTop and stores the room being left in previousRoomId; one that does not
 * fire leaves pendingScene null. The fixture empties previousRoomId around every test and clears
 * the current save, since both outlive a single test.
 */
#include "script/teleport_action.hpp"

#include "unit/dialogue/dialogue_test_support.hpp"
#include "unit/script/action_test_support.hpp"
#include "world/walking_scene.hpp"

#include <gtest/gtest.h>

namespace {

// An 8 x 6 room "here" with a passage to "hall" (code 1, direction -x) on
// (0, 4) and (1, 4), and one to "attic" (code 2, direction -y) on (5, 0).
const std::string passageRoom =
    gridText(8, 6, {{{0, 4}, 1}, {{1, 4}, 1}, {{5, 0}, 2}}, "0 0 0\n1 0 1\n2 t\nhall\n-x\n2 0 1\n2 t\nattic\n-y\n");

class TeleportTest : public ::testing::Test {
protected:
    // previousRoomId is read while a room is built (see the arrival test), so a value left by
    // another test would change where the player appears.
    TeleportTest() { previousRoomId.clear(); }
    ~TeleportTest() override
    {
        // Cleared again here, and the save dropped too, because the arrival test installs saves
        // with setCurrentSave and later tests must not see them.
        previousRoomId.clear();
        clearCurrentSave();
    }
};

TEST_F(TeleportTest, ReadsTheTargetAndTheExitDirection)
{
    struct Case {
        std::string direction;
        int dx, dy;
    };
    // Each direction text maps to a unit step: "+x" is (1, 0) and "-y" is (0, -1). An empty text
    // reads as (0, 1), and a lone "-" reads as (0, -1).
    const Case cases[] = {{"+x", 1, 0}, {"-x", -1, 0}, {"+y", 0, 1}, {"-y", 0, -1}, {"", 0, 1}, {"-", 0, -1}};
    for (const Case& c : cases) {
        TeleportAction passage({"hall", c.direction});
        EXPECT_EQ(passage.targetRoom, "hall");
        EXPECT_EQ(passage.dx, c.dx) << c.direction;
        EXPECT_EQ(passage.dy, c.dy) << c.direction;
    }
}

TEST_F(TeleportTest, PushingOutForATenthOfASecondAndMoreLeavesTheRoom)
{
    TempGameDir dir(false);
    HeadlessGame headless;
    CapturedStream errors(std::cerr);   // the test folder holds no hall
    PreparedRoom world(passageRoom);
    // The action for passage code 1 collects every grid cell carrying that code, here (0, 4) and
    // then (1, 4).
    auto& passage = world.action<TeleportAction>(1);
    EXPECT_EQ(passage.actionCells, (std::vector<sf::Vector2i>{{0, 4}, {1, 4}}));

    // Walking left on cell (1, 4), which is the passage's own -x direction, makes standTime grow
    // by each update's step.
    world.walk(1.5f, 4.5f, -1, 0);
    world.room->update(0.15f);
    EXPECT_NEAR(passage.standTime, 0.15f, 1e-6f);
    world.walk(1.5f, 4.5f, 0, 0);   // the keys are released
    world.room->update(0.15f);
    EXPECT_EQ(passage.standTime, 0.f) << "releasing the keys resets the timer";

    // Pushing starts again from zero: 0.15 s alone does not leave, but 0.15 + 0.06 = 0.21 s does.
    world.walk(1.5f, 4.5f, -1, 0);
    world.room->update(0.15f);
    EXPECT_EQ(headless.game.pendingScene, nullptr);
    world.room->update(0.06f);
    // The passage queues the next room as a WalkingScene, asks for the current scene to be removed
    // and records "here" as the room being left.
    ASSERT_NE(dynamic_cast<WalkingScene*>(headless.game.pendingScene.get()), nullptr);
    EXPECT_TRUE(headless.game.removeTop);
    EXPECT_EQ(previousRoomId, "here");
}

// A door takes the player whose feet overlap its column (a door up or down) or
// its row (a door left or right) while walking into it, not only the player
// whose middle is on it; a player beside it, or walking past it, stays.
TEST_F(TeleportTest, TakesThePlayerWhoseFeetOverlapItWhileWalkingIntoIt)
{
    TempGameDir dir(false);
    HeadlessGame headless;
    CapturedStream errors(std::cerr);   // the test folder holds neither room
    // A door down on (3, 4) and a door right on (6, 2).
    PreparedRoom world(gridText(8, 6, {{{3, 4}, 1}, {{6, 2}, 2}},
                                "0 0 0\n1 0 1\n2 t\ncellar\n+y\n2 0 1\n2 t\nattic\n+x\n"));
    struct Case {
        const char* name;
        float x, y;
        int dx, dy;
        const char* leadsTo;   // null: the player stays
    };
    // Door cells span whole units. The door down covers x 3 to 4, so at x 2.65 the feet reach 0.1
    // past 3.0 and the player leaves, while at x 2.5 they stop short and he stays. The side door
    // covers y 2 to 3 in the same way.
    const Case cases[] = {
        {"down, in the middle of the door", 3.5f, 4.65f, 0, 1, "cellar"},
        {"down, the feet a tenth over the door's left edge", 2.65f, 4.65f, 0, 1, "cellar"},
        {"down, the feet a tenth over the door's right edge", 4.35f, 4.65f, 0, 1, "cellar"},
        {"down and right, the feet over the door", 2.65f, 4.65f, 1, 1, "cellar"},
        {"down, beside the door with the feet clear of it", 2.5f, 4.65f, 0, 1, nullptr},
        {"down, on the row above the door", 3.5f, 3.65f, 0, 1, nullptr},
        {"right, walking along the door's row", 3.5f, 4.65f, 1, 0, nullptr},
        {"right, in the middle of the side door", 6.5f, 2.65f, 1, 0, "attic"},
        {"right, the feet a tenth over the side door's bottom edge", 6.5f, 3.2f, 1, 0, "attic"},
        {"right, the feet a tenth over the side door's top edge", 6.5f, 2.1f, 1, 0, "attic"},
        {"right, below the side door with the feet clear of it", 6.5f, 3.35f, 1, 0, nullptr},
        {"right, on the column before the side door", 5.5f, 2.65f, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        world.walk(c.x, c.y, 0, 0);
        world.room->update(0.1f);   // standing: the timers restart
        world.walk(c.x, c.y, c.dx, c.dy);
        // Three 0.1 s steps push for 0.3 s, longer than the 0.21 s that made the first passage
        // fire, so only position and direction decide each case.
        for (int i = 0; i < 3; ++i)
            world.room->update(0.1f);
        auto* next = dynamic_cast<WalkingScene*>(headless.game.pendingScene.get());
        // An empty string stands for no queued scene, so one comparison covers both leaving and
        // staying.
        EXPECT_EQ(next ? next->currentRoom().id : std::string(), c.leadsTo ? c.leadsTo : "") << c.name;
        // The queued scene is dropped so the next case starts with nothing pending.
        headless.game.pendingScene.reset();
    }
}

TEST_F(TeleportTest, APassageAtTheGridEdgeNeverFires)
{
    TempGameDir dir(false);
    HeadlessGame headless;
    PreparedRoom world(passageRoom);
    struct Case {
        const char* name;
        float x, y;
        int dx, dy;
    };
    // Each passage on column 0 or row 0 points off the grid in its own direction. The third case
    // stands on the hall passage but walks +x, away from it.
    const Case cases[] = {
        {"column 0 walking left", 0.5f, 4.5f, -1, 0},
        {"row 0 walking up", 5.5f, 0.5f, 0, -1},
        {"on the passage walking the wrong way", 1.5f, 4.5f, 1, 0},
    };
    // Even a full second of pushing (ten 0.1 s steps) queues nothing in any of these cases.
    for (const Case& c : cases) {
        world.walk(c.x, c.y, c.dx, c.dy);
        for (int i = 0; i < 10; ++i)
            world.room->update(0.1f);
        EXPECT_EQ(headless.game.pendingScene, nullptr) << c.name;
    }
}

TEST_F(TeleportTest, ArrivingFromTheTargetRoomPlacesThePlayerAtTheLastCell)
{
    TempGameDir dir(false);
    struct Case {
        const char* name;
        std::string previous;
        int coordsFromSave;
        bool placed;
    };
    const Case cases[] = {
        {"from the hall", "hall", 0, true},
        {"from elsewhere", "garden", 0, false},
        {"a save being resumed", "hall", 1, false},
        {"the first room of the game", "", 0, false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh save, because PreparedRoom reads coords_from_save and the stored
        // player position from currentSave while building the room.
        setCurrentSave(std::make_unique<SaveGame>("t", true));
        currentSave->setNumber(c.coordsFromSave, "coords_from_save");
        currentSave->setNumber(250, "current_player_x");
        currentSave->setNumber(250, "current_player_y");
        previousRoomId = c.previous;
        PreparedRoom world(passageRoom);
        // The player is moved onto the hall passage's cell (1, 4), at x 1.5 and y 4.8, only when
        // arriving from the passage's own target with coords_from_save at 0. The stored 250, 250
        // are then not used.
        if (c.placed) {
            EXPECT_FLOAT_EQ(world.player->x, 1.5f) << c.name;
            EXPECT_FLOAT_EQ(world.player->y, 4.8f) << c.name;
        } else {
            // In the other cases the player lands somewhere else, so only a y away from the
            // passage is checked.
            EXPECT_NE(world.player->y, 4.8f) << c.name;
        }
    }
}

TEST_F(TeleportTest, APassageToAMissingRoomStillLeadsSomewhere)
{
    TempGameDir dir(false);
    HeadlessGame headless;
    FakeKeyboard keys;
    CapturedStream errors(std::cerr);
    // The passage targets "nowhere", a room with no files in the test folder.
    PreparedRoom world(gridText(5, 4, {{{3, 1}, 1}}, "0 0 0\n1 0 1\n2 t\nnowhere\n+x\n"));
    world.walk(3.5f, 1.5f, 1, 0);
    for (int i = 0; i < 3; ++i)
        world.room->update(0.1f);
    ASSERT_NE(headless.game.pendingScene, nullptr);
    // A zero-length frame swaps the queued scene in. The stack then holds only the new
    // WalkingScene, so the old room was removed.
    headless.game.frame({}, 0.f);
    ASSERT_EQ(headless.game.stack().size(), 1u);
    EXPECT_NE(dynamic_cast<WalkingScene*>(headless.game.stack().back().get()), nullptr);
    // After one more frame, the error output names the room's format file under files/rooms.
    headless.game.frame({}, 0.016f);
    EXPECT_NE(errors.text().find("files/rooms/nowhere/format.txt"), std::string::npos) << errors.text();
}

// A passage built for a target that is no room id (content read past the
// reader's refusal) never leaves: the rooms folder is the only place it leads.
TEST_F(TeleportTest, APassageToNoRoomIdNeverLeaves)
{
    TempGameDir dir(false);
    HeadlessGame headless;
    CapturedStream errors(std::cerr);
    // This grid holds no passage. Each TeleportAction is wired up by hand with setRoom, setPlayer
    // and addCell, and updated directly rather than through the room.
    PreparedRoom world(gridText(4, 4, {}, "0 0 0\n"));
    // Targets that climb out of the rooms folder, or are empty, queue nothing even after 0.3 s of
    // walking +x onto cell (2, 1).
    for (const char* target : {"../../outside/evilroom", "..", ""}) {
        TeleportAction passage({target, "+x"});
        passage.setRoom(world.room.get());
        passage.setPlayer(world.player.get());
        passage.addCell(2, 1);
        world.walk(2.5f, 1.5f, 1, 0);
        for (int i = 0; i < 3; ++i)
            passage.update(0.1f);
        EXPECT_EQ(headless.game.pendingScene, nullptr) << target;
    }
}

} // namespace
