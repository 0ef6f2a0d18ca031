#include "world/walking_scene.hpp"

#include "core/game.hpp"
#include "dialogue/speech_box_scene.hpp"
#include "inventory/inventory_scene.hpp"
#include "menu/pause_menu_scene.hpp"
#include "save/save_game.hpp"
#include "support/test_environment.hpp"
#include "world/player.hpp"
#include "world/room.hpp"
#include "unit/script/action_test_support.hpp"
#include "unit/world/world_test_support.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <filesystem>
#include <functional>

namespace {
using Log = std::vector<std::string>;

// A game folder of its own (rooms are written into it) that borrows the built pictures, items and font.
class WalkingSceneTest : public ::testing::Test {
protected:
    WalkingSceneTest()
    {
        borrowBuiltPictures(dir);
        dir.writeFile("Files/rooms/yard/format.txt", uniformRoomText(6, 8));
        sf::Image picture;
        picture.create(8 * 16, 6 * 16, sf::Color::Green);
        picture.saveToFile("Files/rooms/yard/image.png");
        CapturedStream quiet(std::cerr);  // the empty save reports its missing files
        save = std::make_unique<SaveGame>("t", true);
        currentSave = save.get();
    }
    ~WalkingSceneTest() override { currentSave = nullptr; }

    // A room with one desk to talk to ("Hello"), the player standing below it.
    void layOutDeskRoom()
    {
        dir.writeFile("Files/rooms/desk/format.txt",
                      gridText(6, 5, {{{4, 2}, 1}}, "0 0 0\n1 1 1\n1 a\n* Hello\n"));
        sf::Image picture;
        picture.create(6 * 16, 5 * 16, sf::Color::Green);
        picture.saveToFile("Files/rooms/desk/image.png");
        save->setNumber(450, "current_player_x");
        save->setNumber(330, "current_player_y");
        save->setNumber(1, "coords_from_save");
    }

    TempGameDir dir{false};
    FakeKeyboard keys;
    std::unique_ptr<SaveGame> save;
};

TEST_F(WalkingSceneTest, RecordsTheRoomAndBuildsRoomAndPlayer)
{
    save->setText("current_room", "somewhere_else");
    WalkingScene scene("yard");
    EXPECT_EQ(save->getText("current_room"), "yard");
    EXPECT_EQ(scene.currentRoom().id, "yard");
    EXPECT_EQ(scene.currentRoom().width, 8);
    EXPECT_EQ(scene.currentPlayer().room, &scene.currentRoom());
    EXPECT_TRUE(scene.inThumbnail);
    EXPECT_FALSE(scene.isOverlay);
    EXPECT_FALSE(scene.finished);
    EXPECT_EQ(scene.nextScene, nullptr);
}

TEST_F(WalkingSceneTest, ARoomThatCannotBeReadIsStillTheCurrentRoomAndPlays)
{
    CapturedStream errors(std::cerr);
    WalkingScene scene("no_such_room");
    EXPECT_EQ(save->getText("current_room"), "no_such_room");
    EXPECT_NE(errors.text().find("no_such_room"), std::string::npos);
    keys.press(sf::Keyboard::Right);
    scene.update(0.0625f);
    EXPECT_FLOAT_EQ(scene.currentPlayer().x, 0.f) << "the player stands still in a solid room";
}

TEST_F(WalkingSceneTest, ActionsUpdateBeforeThePlayerMovesAndAfterTheHintIsCleared)
{
    WalkingScene scene("yard");
    Player& player = scene.currentPlayer();
    player.x = 4.f;
    player.y = 3.f;
    player.emote = 1;
    Log log;
    RecordingAction& action = attachRecorder(scene.currentRoom(), 0, "A", log);
    float seenX = -1.f;
    int seenEmote = -1;
    action.onUpdate = [&] {
        seenX = player.x;
        seenEmote = player.emote;
    };
    keys.press(sf::Keyboard::Right);

    scene.update(0.0625f);

    EXPECT_FLOAT_EQ(seenX, 4.f);
    EXPECT_EQ(seenEmote, 0);
    EXPECT_FLOAT_EQ(player.x, 4.1875f);
    EXPECT_EQ(log, (Log{"A update", "A reposition"}));
}

TEST_F(WalkingSceneTest, DrawsTheBackLayerThenThePlayerThenTheFrontLayer)
{
    WalkingScene scene("yard");
    Log log;
    attachRecorder(scene.currentRoom(), 0, "A", log);
    attachRecorder(scene.currentRoom(), 0, "B", log);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(80, 60));
    target.draw(scene);
    EXPECT_EQ(log, (Log{"A drawBack", "B drawBack", "A drawFront", "B drawFront"}));
}

TEST_F(WalkingSceneTest, GivesKeysToTheActionsExceptInventoryAndPause)
{
    WalkingScene scene("yard");
    Log log;
    attachRecorder(scene.currentRoom(), 0, "A", log);
    attachRecorder(scene.currentRoom(), 0, "B", log);

    for (sf::Keyboard::Key key : {sf::Keyboard::C, sf::Keyboard::Escape, sf::Keyboard::Enter, sf::Keyboard::Z})
        scene.onKeyPressed(key);
    scene.nextScene.reset();
    scene.onReturn();

    const std::string enter = std::to_string(static_cast<int>(sf::Keyboard::Enter));
    const std::string z = std::to_string(static_cast<int>(sf::Keyboard::Z));
    EXPECT_EQ(log, (Log{"A key " + enter, "B key " + enter, "A key " + z, "B key " + z, "A onSceneReturn",
                        "B onSceneReturn"}));
}

TEST_F(WalkingSceneTest, OpensTheInventoryOrThePauseMenuOneAtATime)
{
    WalkingScene scene("yard");
    struct Case {
        std::function<void()> request;
        bool inventory;
        const char* what;
    };
    const Case cases[] = {
        {[&] { scene.onKeyPressed(sf::Keyboard::C); }, true, "the C key"},
        {[&] { scene.onKeyPressed(sf::Keyboard::Escape); }, false, "Escape"},
        {[&] { scene.onFocusLost(); }, false, "losing the focus"},
    };
    for (const Case& c : cases) {
        c.request();
        Scene* opened = scene.nextScene.get();
        ASSERT_NE(opened, nullptr) << c.what;
        EXPECT_EQ(dynamic_cast<InventoryScene*>(opened) != nullptr, c.inventory) << c.what;
        EXPECT_EQ(dynamic_cast<PauseMenuScene*>(opened) != nullptr, !c.inventory) << c.what;
        // A second request while the first waits to be placed is ignored.
        for (const Case& again : cases)
            again.request();
        EXPECT_EQ(scene.nextScene.get(), opened) << c.what;
        scene.nextScene.reset();
    }
}

TEST_F(WalkingSceneTest, RunsInTheGameAndPlacesTheFirstScreenAskedFor)
{
    Game game(Game::Headless{});
    game.start(std::make_unique<WalkingScene>("yard"));
    EXPECT_TRUE(game.frame({}, 0.0625f));
    EXPECT_EQ(save->numberVariables.count("current_player_x"), 1u) << "the walk was updated";

    sf::Event lostFocus;
    lostFocus.type = sf::Event::LostFocus;
    EXPECT_TRUE(game.frame({keyEvent(sf::Keyboard::C), keyEvent(sf::Keyboard::Escape), lostFocus}, 0.0625f));
    ASSERT_EQ(game.stack().size(), 2u);
    EXPECT_NE(dynamic_cast<InventoryScene*>(game.stack().back().get()), nullptr);
    EXPECT_EQ(game.stack().front()->nextScene, nullptr);
}

// The real keyboard tells that Z is down before the game is handed the press as
// an event. The press that closes a dialogue must not reach the room as well,
// a frame later, and start the same dialogue again.
TEST_F(WalkingSceneTest, ThePressThatClosesADialogueDoesNotOpenItAgain)
{
    layOutDeskRoom();
    FakeKeyboard real(true);
    Game game(Game::Headless{});
    game.start(std::make_unique<WalkingScene>("desk"));

    const auto tap = [&](sf::Keyboard::Key key) {
        real.press(key);
        game.frame({keyEvent(key)}, 0.01f);
        real.release(key);
        game.frame({keyEvent(key, sf::Event::KeyReleased)}, 0.01f);
    };
    tap(sf::Keyboard::Up);   // face the desk
    tap(sf::Keyboard::Z);
    ASSERT_EQ(game.stack().size(), 2u) << "Z at the desk opens the box";
    auto* box = dynamic_cast<SpeechBoxScene*>(game.stack().back().get());
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 100 && box->state != SpeechManager::State::TextShown; ++i)
        game.frame({}, 0.05f);
    ASSERT_EQ(box->state, SpeechManager::State::TextShown);

    // Frames long enough for the box to finish as soon as it is told to go on.
    real.press(sf::Keyboard::Z);   // down, but its event is still on the way
    game.frame({}, 0.06f);
    EXPECT_EQ(game.stack().size(), 2u) << "a press the game has not been handed yet closes nothing";
    game.frame({keyEvent(sf::Keyboard::Z)}, 0.06f);
    for (int i = 0; i < 5; ++i)
        game.frame({}, 0.06f);
    EXPECT_EQ(game.stack().size(), 1u) << "the one press closed the box and opened no other";
    real.release(sf::Keyboard::Z);
    game.frame({keyEvent(sf::Keyboard::Z, sf::Event::KeyReleased)}, 0.01f);
    EXPECT_EQ(game.stack().size(), 1u);
}

// A saved position outside the room (clamped from a huge number, negative, or
// left from another room) is reported, and the player stands on the first cell
// that is walkable all over, where the keys move them again.
TEST_F(WalkingSceneTest, ASavedPositionOutsideTheRoomIsReportedAndPlacedOnAWalkableCell)
{
    // 6 x 5 cells: row 0 and column 0 solid (code 1), so the first walkable cell is (1, 1).
    std::map<std::pair<int, int>, int> walls;
    for (int column = 0; column < 6; ++column)
        walls[{column, 0}] = 1;
    for (int row = 0; row < 5; ++row)
        walls[{0, row}] = 1;
    dir.writeFile("Files/rooms/hall/format.txt", gridText(6, 5, walls, "0 0 0\n1 1 0\n"));
    struct Case {
        std::int32_t x;
        std::int32_t y;
    };
    const Case cases[] = {{2147483647, 250}, {250, 2147483647}, {-2147483647 - 1, 250}, {-50, 250}, {600, 250},
                          {250, 500}};
    for (const Case& c : cases) {
        save->setNumber(c.x, "current_player_x");
        save->setNumber(c.y, "current_player_y");
        save->setNumber(1, "coords_from_save");
        CapturedStream errors(std::cerr);
        WalkingScene scene("hall");
        const Player& player = scene.currentPlayer();
        EXPECT_FLOAT_EQ(player.x, 1.5f) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(player.y, 1.8f) << c.x << ", " << c.y;
        EXPECT_TRUE(scene.currentRoom().isWalkable(player.x, player.y));
        EXPECT_NE(errors.text().find("lies outside room hall"), std::string::npos) << errors.text();
    }
    // A position inside the room stays as it was, without a report.
    save->setNumber(350, "current_player_x");
    save->setNumber(280, "current_player_y");
    CapturedStream errors(std::cerr);
    WalkingScene scene("hall");
    EXPECT_FLOAT_EQ(scene.currentPlayer().x, 3.5f);
    EXPECT_FLOAT_EQ(scene.currentPlayer().y, 2.8f);
    EXPECT_EQ(errors.text().find("lies outside"), std::string::npos) << errors.text();
}

// A room id is one folder name under the rooms folder: anything else reads nothing at all.
TEST_F(WalkingSceneTest, ARoomIdThatLeavesTheRoomsFolderReadsNothing)
{
    dir.writeFile("outside/evilroom/format.txt", uniformRoomText(3, 4));
    dir.writeFile("Files/outside/format.txt", uniformRoomText(3, 4));
    for (const char* id : {"../../outside/evilroom", "../outside", "/tmp", ".", "..", ""}) {
        CapturedStream errors(std::cerr);
        WalkingScene scene(id);
        EXPECT_EQ(scene.currentRoom().width, 1) << id;
        EXPECT_EQ(scene.currentRoom().height, 1) << id;
        EXPECT_EQ(scene.currentRoom().picture.getSize().x, 0u) << id;
        EXPECT_NE(errors.text().find("is not a room id"), std::string::npos) << id << ": " << errors.text();
    }
}

// Holding Z through the last line of a dialogue: its auto-repeated presses reach
// the room once the box has closed, and must not talk to the same person again.
// Only a press made after the box closed opens it again.
TEST_F(WalkingSceneTest, OnlyAPressMadeAfterTheDialogueClosedTalksAgain)
{
    layOutDeskRoom();
    FakeKeyboard real(true);
    Game game(Game::Headless{});
    game.start(std::make_unique<WalkingScene>("desk"));
    const auto down = [&](sf::Keyboard::Key key) {
        real.press(key);
        game.frame({keyEvent(key)}, 0.01f);
    };
    const auto up = [&](sf::Keyboard::Key key) {
        real.release(key);
        game.frame({keyEvent(key, sf::Event::KeyReleased)}, 0.01f);
    };
    down(sf::Keyboard::Up);   // face the desk
    up(sf::Keyboard::Up);
    down(sf::Keyboard::Z);
    ASSERT_EQ(game.stack().size(), 2u) << "Z at the desk opens the box";
    // Z stays down: the box reveals its line and closes one step after it is shown.
    for (int i = 0; i < 100 && game.stack().size() > 1; ++i)
        game.frame({}, 0.06f);
    ASSERT_EQ(game.stack().size(), 1u) << "the held Z closed the box";

    struct Case {
        std::vector<sf::Event> events;
        std::size_t scenes;
        const char* what;
    };
    const Case cases[] = {
        {{keyEvent(sf::Keyboard::Z), keyEvent(sf::Keyboard::Z)}, 1u, "auto-repeats of the held Z"},
        {{keyEvent(sf::Keyboard::Enter), keyEvent(sf::Keyboard::Enter, sf::Event::KeyReleased)}, 2u,
         "a new press of Enter"},
    };
    for (const Case& c : cases) {
        game.frame(c.events, 0.01f);
        EXPECT_EQ(game.stack().size(), c.scenes) << c.what;
    }
}

// A passage leaves the room in the frame in which Escape, C or a loss of focus
// asked for a screen above it. The request that came first (the key, handled
// before the frame's update) wins; nothing stays under the next room.
TEST_F(WalkingSceneTest, AMenuAskedForInTheFrameOfAPassageWinsOverThePassage)
{
    // The passage (4, 2) leads right, into a solid cell (5, 2) that keeps the player pushing on it.
    dir.writeFile("Files/rooms/hall/format.txt",
                  gridText(6, 5, {{{4, 2}, 1}, {{5, 2}, 2}}, "0 0 0\n1 0 1\n2 t\nyard\n+x\n2 1 0\n"));
    sf::Image picture;
    picture.create(6 * 16, 5 * 16, sf::Color::Green);
    picture.saveToFile("Files/rooms/hall/image.png");
    sf::Event lostFocus;
    lostFocus.type = sf::Event::LostFocus;
    struct Case {
        std::vector<sf::Event> events;
        bool inventory;
        const char* what;
    };
    const Case cases[] = {
        {{keyEvent(sf::Keyboard::Escape)}, false, "Escape"},
        {{keyEvent(sf::Keyboard::C)}, true, "the C key"},
        {{lostFocus}, false, "losing the focus"},
    };
    auto startPushing = [&](Game& game) {
        save->setNumber(450, "current_player_x");
        save->setNumber(250, "current_player_y");
        save->setNumber(1, "coords_from_save");
        keys.releaseAll();
        keys.press(sf::Keyboard::Right);   // pushing out of the passage cell
        game.start(std::make_unique<WalkingScene>("hall"));
    };
    auto roomOf = [](Game& game) {
        auto* room = dynamic_cast<WalkingScene*>(game.stack().front().get());
        return room ? room->currentRoom().id : std::string("(no walking scene)");
    };
    // Without a menu, the frame that takes the player out.
    int leavingFrame = 0;
    {
        Game game(Game::Headless{});
        startPushing(game);
        while (roomOf(game) == "hall" && leavingFrame < 20) {
            game.frame({}, 0.05f);
            ++leavingFrame;
        }
        ASSERT_EQ(roomOf(game), "yard") << "the passage takes a player who keeps pushing";
        ASSERT_GT(leavingFrame, 1);
        theGame = nullptr;
    }
    for (const Case& c : cases) {
        Game game(Game::Headless{});
        startPushing(game);
        for (int i = 1; i < leavingFrame; ++i)
            game.frame({}, 0.05f);
        ASSERT_EQ(game.stack().size(), 1u) << c.what;
        ASSERT_EQ(roomOf(game), "hall") << c.what;
        game.frame(c.events, 0.05f);   // the frame the passage would leave in
        ASSERT_EQ(game.stack().size(), 2u) << c.what;
        EXPECT_EQ(roomOf(game), "hall") << c.what << ": the room under the menu is the one it was opened in";
        Scene* top = game.stack().back().get();
        EXPECT_EQ(dynamic_cast<InventoryScene*>(top) != nullptr, c.inventory) << c.what;
        EXPECT_EQ(dynamic_cast<PauseMenuScene*>(top) != nullptr, !c.inventory) << c.what;
        theGame = nullptr;
    }
}
}
