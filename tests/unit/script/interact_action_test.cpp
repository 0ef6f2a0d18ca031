#include "script/interact_action.hpp"

#include "dialogue/speech_box_scene.hpp"
#include "save/save_game.hpp"
#include "unit/dialogue/dialogue_test_support.hpp"
#include "unit/script/action_test_support.hpp"

#include <gtest/gtest.h>

namespace {

// A 6 x 5 room: a desk of shape 1 at (4, 2) with an interaction, and an
// interaction painted on the open floor at (1, 1).
const std::string deskRoom = gridText(6, 5, {{{4, 2}, 1}, {{1, 1}, 2}},
                                      "0 0 0\n"
                                      "1 1 1\n2 a\n* Hello\n* There\n"
                                      "2 0 1\n1 a\n* floor\n");

TEST(InteractAction, ShowsTheHintWhileThePlayerLooksAtTheSpot)
{
    TempGameDir dir;
    PreparedRoom world(deskRoom);
    auto& desk = world.action<InteractAction>(1);
    EXPECT_EQ(desk.actionCells, (std::vector<sf::Vector2i>{{4, 2}}));

    struct Case {
        const char* name;
        float x, y, dx, dy;
        int emote;
    };
    const Case cases[] = {
        {"below the desk facing up", 4.5f, 3.3f, 0.f, -1.f, 1},
        {"below the desk facing down", 4.5f, 3.3f, 0.f, 1.f, 0},
        {"beside the desk facing it", 3.6f, 2.5f, 1.f, 0.f, 1},
        {"far from the desk", 1.5f, 3.5f, 0.f, -1.f, 0},
        {"facing the spot on the open floor", 1.5f, 2.3f, 0.f, -1.f, 0},
    };
    for (const Case& c : cases) {
        world.walk(c.x, c.y, c.dx, c.dy);
        world.player->emote = 0;
        world.room->update(0.016f);
        EXPECT_EQ(world.player->emote, c.emote) << c.name;
    }
}

TEST(InteractAction, ZOrEnterAtTheSpotOpensASpeechBoxWithTheRecordLines)
{
    TempGameDir dir;
    HeadlessGame headless;
    PreparedRoom world(deskRoom);
    world.walk(4.5f, 3.3f, 0.f, -1.f);
    ASSERT_NEAR(world.player->lookY, 2.63f, 0.01f);

    world.room->forEachAction([](Action& action) { action.onKeyPressed(sf::Keyboard::Space); });
    EXPECT_EQ(headless.game.pendingScene, nullptr) << "the space bar does nothing";

    for (sf::Keyboard::Key key : {sf::Keyboard::Enter, sf::Keyboard::Z}) {
        world.room->forEachAction([key](Action& action) { action.onKeyPressed(key); });
        auto* box = dynamic_cast<SpeechBoxScene*>(headless.game.pendingScene);
        ASSERT_NE(box, nullptr) << key;
        EXPECT_FALSE(headless.game.removeTop);
        EXPECT_EQ(describe(box->root), "[T(Hello) T(There)]");
        delete headless.game.pendingScene;
        headless.game.pendingScene = nullptr;
    }
}

// A save resumed where the player stood facing the desk: the first Z talks,
// with no step needed to set where the player looks. From a cell beside the
// desk facing away, it does not.
TEST(InteractAction, AfterASaveIsResumedTheFirstZReachesWhatThePlayerFaces)
{
    struct Case {
        const char* name;
        int x, y, rot;  // the saved place in hundredths of a cell, and the facing row
        bool talks;
    };
    const Case cases[] = {
        {"below, facing up", 450, 330, 1, true},
        {"above, facing down", 450, 170, 0, true},
        {"left, facing right", 360, 250, 3, true},
        {"right, facing left", 540, 250, 2, true},
        {"below, facing down", 450, 330, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameDir dir;
        HeadlessGame headless;
        SaveGame save("resumed", true);
        currentSave = &save;
        save.setNumber(1, "coords_from_save");
        save.setNumber(c.x, "current_player_x");
        save.setNumber(c.y, "current_player_y");
        save.setNumber(c.rot, "current_player_rot");
        PreparedRoom world(deskRoom);
        world.room->forEachAction([](Action& action) { action.onKeyPressed(sf::Keyboard::Z); });
        EXPECT_EQ(dynamic_cast<SpeechBoxScene*>(headless.game.pendingScene) != nullptr, c.talks);
        delete headless.game.pendingScene;
        headless.game.pendingScene = nullptr;
        currentSave = nullptr;
    }
}

TEST(InteractAction, ASpotOnOpenFloorNeverFires)
{
    TempGameDir dir;
    HeadlessGame headless;
    PreparedRoom world(deskRoom);
    world.walk(1.5f, 2.3f, 0.f, -1.f);
    world.room->forEachAction([](Action& action) { action.onKeyPressed(sf::Keyboard::Enter); });
    EXPECT_EQ(headless.game.pendingScene, nullptr);
}

TEST(InteractAction, TheBoxOpensAboveTheWalkingSceneAndClosesAtItsEnd)
{
    TempGameDir dir;
    HeadlessGame headless;
    FakeKeyboard keys;
    InteractAction talk({"* Hi"});
    talk.trigger();
    talk.trigger();   // a second request in the same frame is dropped
    headless.game.frame({}, 0.f);
    ASSERT_EQ(headless.game.stack().size(), 2u);
    keys.press(sf::Keyboard::Z);
    for (int i = 0; i < 20 && headless.game.stack().size() == 2; ++i)
        headless.game.frame({}, 0.06f);
    EXPECT_EQ(headless.game.stack().size(), 1u);
}

TEST(InteractAction, AnInteractionInADialogueOpensASecondBox)
{
    TempGameDir dir;
    HeadlessGame headless;
    FakeKeyboard keys;
    keys.press(sf::Keyboard::Z);
    SpeechBoxScene* first = new SpeechBoxScene({"/ 1 a", "* inner", "* outer"});
    headless.game.pendingScene = first;
    headless.game.frame({}, 0.f);
    for (int i = 0; i < 5 && headless.game.stack().size() < 3; ++i)
        headless.game.frame({}, 0.06f);
    ASSERT_EQ(headless.game.stack().size(), 3u);
    EXPECT_EQ(first->state, SpeechManager::State::Advance) << "the first box waits under the second";
    for (int i = 0; i < 100 && headless.game.stack().size() > 1; ++i)
        headless.game.frame({}, 0.06f);
    EXPECT_EQ(headless.game.stack().size(), 1u);
}

} // namespace
