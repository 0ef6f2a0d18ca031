/*
 * Tests InteractAction, the room action that shows a hint over a spot the player faces and, on Z
 * or Enter, queues a speech box holding the record's lines. Most tests build a temporary game
 * folder and a PreparedRoom from a grid text, then place the player with walk. They then do one of
 * three things: run a room update and read hintCell, draw the front layer and measure where the
 * hint lands, or send keys through forEachAction and check the game's pendingScene or scene stack.
 * The save cases point the global currentSave at a fresh save before the room is built and reset
 * it afterwards.
 */
#include "script/interact_action.hpp"

#include "dialogue/speech_box_scene.hpp"
#include "save/save_game.hpp"
#include "unit/dialogue/dialogue_test_support.hpp"
#include "unit/script/action_test_support.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <optional>

namespace {

// A 6 x 5 room: a desk of shape 1 at (4, 2) with an interaction, an
// interaction painted on the open floor at (1, 1), and a bench at (1, 3) whose
// upper half is solid (shape 5), with an interaction.
const std::string deskRoom = gridText(6, 5, {{{4, 2}, 1}, {{1, 1}, 2}, {{1, 3}, 3}},
                                      "0 0 0\n"
                                      "1 1 1\n2 a\n* Hello\n* There\n"
                                      "2 0 1\n1 a\n* floor\n"
                                      "3 5 1\n1 a\n* bench\n");

// Anywhere on a free cell beside a spot, facing it, the hint shows over that
// spot's cell: the player need not walk up against it.
TEST(InteractAction, ShowsTheHintOverTheSpotWhileThePlayerStandsBesideItFacingIt)
{
    TempGameDir dir;
    PreparedRoom world(deskRoom);
    auto& desk = world.action<InteractAction>(1);
    auto& bench = world.action<InteractAction>(3);
    // The desk's only action cell is its own grid cell (4, 2), which every desk hint case below
    // expects.
    EXPECT_EQ(desk.actionCells, (std::vector<sf::Vector2i>{{4, 2}}));

    // Each case puts the player at (x, y) in cells, facing (dx, dy), and names the cell each of
    // the two spots should show its hint over, or none for no hint.
    struct Case {
        const char* name;
        float x, y;
        int dx, dy;
        std::optional<sf::Vector2i> deskHint, benchHint;
    };
    const std::optional<sf::Vector2i> none;
    const Case cases[] = {
        {"below the desk against it, facing up", 4.5f, 3.3f, 0, -1, {{4, 2}}, none},
        {"below the desk at the far side of the cell, facing up", 4.5f, 3.95f, 0, -1, {{4, 2}}, none},
        {"below the desk with the feet over the next column, facing up", 4.1f, 3.6f, 0, -1, {{4, 2}}, none},
        {"below the desk facing down", 4.5f, 3.3f, 0, 1, none, none},
        {"beside the desk against it, facing it", 3.55f, 2.5f, 1, 0, {{4, 2}}, none},
        {"beside the desk at the far side of the cell, facing it", 3.05f, 2.65f, 1, 0, {{4, 2}}, none},
        {"on the cell below and left of the desk, facing up", 3.5f, 3.65f, 0, -1, none, none},
        {"two cells below the desk, facing up", 4.5f, 4.65f, 0, -1, none, none},
        {"facing the spot on the open floor", 1.5f, 2.3f, 0, -1, none, none},
        {"on the bench's free half, facing its solid half", 1.5f, 3.9f, 0, -1, none, {{1, 3}}},
        {"on the bench's free half, facing away", 1.5f, 3.9f, 0, 1, none, none},
        {"below the bench, facing it", 1.5f, 4.65f, 0, -1, none, {{1, 3}}},
    };
    // All cases share one room and run in turn, so each walk and update must replace the hint left
    // by the case before; a leftover hint would fail the none cases.
    for (const Case& c : cases) {
        world.walk(c.x, c.y, c.dx, c.dy);
        // The hint is read after an update of one 0.016 s frame, not straight after walk.
        world.room->update(0.016f);
        EXPECT_EQ(desk.hintCell, c.deskHint) << c.name;
        EXPECT_EQ(bench.hintCell, c.benchHint) << c.name;
    }
}

// Two spots that meet at a corner, like a window above the player and a basket
// to its right: each shows its own hint, over its own cell, when faced.
TEST(InteractAction, EachSpotDrawsItsOwnHintOverItsOwnCell)
{
    TempGameDir dir;
    // The window at (2, 1) and the basket at (3, 2) meet at a corner; the player at (2.5, 2.65)
    // stands on cell (2, 2), below the window and left of the basket.
    PreparedRoom world(gridText(6, 5, {{{2, 1}, 1}, {{3, 2}, 2}},
                                "0 0 0\n1 1 1\n1 a\n* window\n2 1 1\n1 a\n* basket\n"));
    auto& window = world.action<InteractAction>(1);
    auto& basket = world.action<InteractAction>(2);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(800, 600));
    const struct {
        int dx, dy;
        sf::Vector2i shown;
        const char* name;
    } cases[] = {{0, -1, {2, 1}, "facing up, the window"}, {1, 0, {3, 2}, "facing right, the basket"}};
    for (const auto& c : cases) {
        world.walk(2.5f, 2.65f, c.dx, c.dy);
        world.room->update(0.016f);
        // Every action is repositioned before drawFront, so the pixels measured below follow the
        // current camera origin.
        world.room->forEachAction([](Action& action) { action.reposition(); });
        EXPECT_EQ(window.hintCell.has_value(), c.shown == sf::Vector2i(2, 1)) << c.name;
        EXPECT_EQ(basket.hintCell.has_value(), c.shown == sf::Vector2i(3, 2)) << c.name;

        target.clear(sf::Color::Transparent);
        world.room->drawFront(target, sf::RenderStates::Default);
        target.display();
        const sf::Image shot = target.getTexture().copyToImage();
        // The box starts empty: left beyond the right edge, right and bottom negative, so any
        // pixel with nonzero alpha widens it, and if nothing is drawn right stays below left.
        int left = 800, right = -1, bottom = -1;
        for (unsigned y = 0; y < 600; ++y)
            for (unsigned x = 0; x < 800; ++x)
                if (shot.getPixel(x, y).a != 0) {
                    left = std::min(left, static_cast<int>(x));
                    right = std::max(right, static_cast<int>(x));
                    bottom = std::max(bottom, static_cast<int>(y));
                }
        ASSERT_GE(right, left) << c.name << ": a hint is drawn";
        // The hint's bottom middle stands on the middle of the cell's top edge.
        const sf::Vector2f camera = world.room->cameraOrigin();
        // Cells are 64 pixels wide, so for cell (2, 1) with a camera origin of 0 the cell's middle
        // is at x = (2 + 0.5) * 64 = 160 and its top edge at y = 64.
        const float middle = (static_cast<float>(c.shown.x) + 0.5f - camera.x) * 64.f;
        const float top = (static_cast<float>(c.shown.y) - camera.y) * 64.f;
        // (left + right + 1) / 2 is the centre of the covered pixel span; 3 pixels of slack allow
        // for rounding.
        EXPECT_NEAR((left + right + 1) / 2.f, middle, 3.f) << c.name;
        // bottom + 1 is the first row below the lowest drawn pixel, which must meet the cell's top
        // edge.
        EXPECT_NEAR(static_cast<float>(bottom + 1), top, 3.f) << c.name;
        // A span of 64 pixels or more would mean both hints were drawn, not one.
        EXPECT_LT(right - left, 64) << c.name << ": one hint, not two";
    }
}

// Space must leave pendingScene empty; Enter and Z must each queue a SpeechBoxScene holding the
// desk's two text lines without setting removeTop. The pending scene is reset after each key, so
// each key has to make its own box.
TEST(InteractAction, ZOrEnterAtTheSpotOpensASpeechBoxWithTheRecordLines)
{
    TempGameDir dir;
    HeadlessGame headless;
    PreparedRoom world(deskRoom);
    world.walk(4.5f, 3.3f, 0, -1);

    // The player stands below the desk facing up, where the first hint case shows the desk's hint.
    world.room->forEachAction([](Action& action) { action.onKeyPressed(sf::Keyboard::Space); });
    EXPECT_EQ(headless.game.pendingScene, nullptr) << "the space bar does nothing";

    for (sf::Keyboard::Key key : {sf::Keyboard::Enter, sf::Keyboard::Z}) {
        world.room->forEachAction([key](Action& action) { action.onKeyPressed(key); });
        auto* box = dynamic_cast<SpeechBoxScene*>(headless.game.pendingScene.get());
        ASSERT_NE(box, nullptr) << key;
        EXPECT_FALSE(headless.game.removeTop);
        EXPECT_EQ(describe(box->root), "[T(Hello) T(There)]");
        headless.game.pendingScene.reset();
    }
}

// A save resumed where the player stood facing the desk: the first Z talks,
// with no step needed to set where the player looks. From a cell beside the
// desk facing away, it does not.
TEST(InteractAction, AfterASaveIsResumedTheFirstZReachesWhatThePlayerFaces)
{
    // In the cases, rot 1 goes with facing up, 0 with down, 3 with right and 2 with left; 450, 330
    // is (4.5, 3.3), the place below the desk used by the walking tests.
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
        // Each case gets its own folder, game and save, and currentSave is set before the room is
        // built so that the room reads the saved place; it is reset to null at the end of the
        // case.
        SaveGame save("resumed", true);
        currentSave = &save;
        save.setNumber(1, "coords_from_save");
        save.setNumber(c.x, "current_player_x");
        save.setNumber(c.y, "current_player_y");
        save.setNumber(c.rot, "current_player_rot");
        PreparedRoom world(deskRoom);
        // No walk or update runs before the key, so the facing must already come from the save.
        world.room->forEachAction([](Action& action) { action.onKeyPressed(sf::Keyboard::Z); });
        EXPECT_EQ(dynamic_cast<SpeechBoxScene*>(headless.game.pendingScene.get()) != nullptr, c.talks);
        headless.game.pendingScene.reset();
        currentSave = nullptr;
    }
}

TEST(InteractAction, ASpotOnOpenFloorNeverFires)
{
    TempGameDir dir;
    HeadlessGame headless;
    PreparedRoom world(deskRoom);
    // The floor spot at (1, 1) is faced from (1.5, 2.3), a place where the hint test also expects
    // no hint.
    world.walk(1.5f, 2.3f, 0, -1);
    world.room->forEachAction([](Action& action) { action.onKeyPressed(sf::Keyboard::Enter); });
    EXPECT_EQ(headless.game.pendingScene, nullptr);
}

TEST(InteractAction, TheBoxOpensAboveTheWalkingSceneAndClosesAtItsEnd)
{
    TempGameDir dir;
    HeadlessGame headless;
    FakeKeyboard keys;
    // An action made outside any room from record lines alone; trigger asks for a box without a
    // key press or a player position.
    InteractAction talk({"* Hi"});
    talk.trigger();
    talk.trigger();   // a second request in the same frame is dropped
    // One zero-length frame moves the pending box onto the stack; a size of two means only one box
    // came from the two triggers.
    headless.game.frame({}, 0.f);
    ASSERT_EQ(headless.game.stack().size(), 2u);
    keys.press(sf::Keyboard::Z);
    // Z is held, and frames of 0.06 s run until the box leaves the stack, capped at 20 so that a
    // box that never closes fails rather than hangs.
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
    auto owned = std::make_unique<SpeechBoxScene>(std::vector<std::string>{"/ 1 a", "* inner", "* outer"});
    // A raw pointer is kept so the first box's state can still be read once the game owns it.
    SpeechBoxScene* const first = owned.get();
    headless.game.pendingScene = std::move(owned);
    headless.game.frame({}, 0.f);
    // Up to 5 frames are allowed for the second box to appear as the third scene.
    for (int i = 0; i < 5 && headless.game.stack().size() < 3; ++i)
        headless.game.frame({}, 0.06f);
    ASSERT_EQ(headless.game.stack().size(), 3u);
    EXPECT_EQ(first->state, SpeechManager::State::Advance) << "the first box waits under the second";
    // With Z still held, up to 100 frames close both boxes, leaving only the base scene.
    for (int i = 0; i < 100 && headless.game.stack().size() > 1; ++i)
        headless.game.frame({}, 0.06f);
    EXPECT_EQ(headless.game.stack().size(), 1u);
}

} // namespace
