/*
 * Tests the welcome cut-scene that opens a new game. A sequence that names the save leaves that
 * save placed in the starting room and hands over to a walking scene. One that names none reports
 * it and returns to the main menu. playThrough drives the scene by keys frame by frame, and
 * WelcomeTest clears the current save after each test so none leaks into the next.
 */
#include "dialogue/welcome_scs.hpp"

#include "menu/menu_scene.hpp"
#include "save/save_list.hpp"
#include "unit/dialogue/dialogue_test_support.hpp"
#include "world/walking_scene.hpp"

#include <gtest/gtest.h>

namespace {

using State = SpeechManager::State;

// Plays a cut-scene as a player would: Z to go on, the first choice at every
// choice, and `name` typed at every text input. Returns the frames played.
int playThrough(WelcomeSCS& scene, const std::string& name, FakeKeyboard& keys)
{
    int frames = 0;
    // 5000 frames of 0.05 s cap a run at 250 s of scene time.
    for (; frames < 5000 && !scene.finished; ++frames) {
        // Releasing every key each frame makes each press below a fresh one.
        keys.releaseAll();
        if (scene.state == State::TextShown)
            keys.press(sf::Keyboard::Z);
        if (scene.state == State::Choosing)
            keys.press(scene.selectedChoice == -1 ? sf::Keyboard::Left : sf::Keyboard::Z);
        if (scene.state == State::Entering)
            typeText(scene, name + "\r");
        scene.update(0.05f);
    }
    return frames;
}

class WelcomeTest : public ::testing::Test {
protected:
    ~WelcomeTest() override
    {
        clearCurrentSave();
    }
};

TEST_F(WelcomeTest, NamesTheSaveAndOpensTheClassroom)
{
    TempGameDir dir(false);
    HeadlessGame headless;
    FixedDate date(1, 9, 2024);
    FakeKeyboard keys;
    dir.writeFile("Files/sequences/start.txt", "? Name?\n- save_name\n* Hello, $save_name !\n");
    CapturedStream errors(std::cerr);   // the test folder has no classroom
    WelcomeSCS scene("start");
    playThrough(scene, "Ada", keys);
    ASSERT_TRUE(scene.finished);
    ASSERT_NE(currentSave, nullptr);
    EXPECT_EQ(currentSave->saveName, "Ada");
    // The new save holds the starting room and spot, flagged to be used, and the position is also
    // written to disk.
    EXPECT_EQ(currentSave->getNumber("coords_from_save"), 1);
    EXPECT_EQ(currentSave->getText("current_room"), "quorvin_classroom");
    EXPECT_EQ(currentSave->getNumber("current_player_x"), 500);
    EXPECT_EQ(currentSave->getNumber("current_player_y"), 600);
    EXPECT_EQ(currentSave->getNumber("current_player_rot"), 0);
    EXPECT_NE(dir.readFile("Files/saves/Ada/number.data").find("current_player_x=500"), std::string::npos);
    ASSERT_NE(scene.nextScene, nullptr);
    EXPECT_NE(dynamic_cast<WalkingScene*>(scene.nextScene.get()), nullptr);
}

TEST_F(WelcomeTest, WithoutASaveItReportsAndReturnsToTheMainMenu)
{
    TempGameDir dir(false);
    HeadlessGame headless;
    FakeKeyboard keys;
    dir.writeFile("Files/sequences/short.txt", "* Nobody asked.\n");
    CapturedStream errors(std::cerr);
    WelcomeSCS scene("short");
    playThrough(scene, "", keys);
    ASSERT_TRUE(scene.finished);
    EXPECT_EQ(currentSave, nullptr);
    // The report names the sequence file that ended without a save.
    EXPECT_NE(errors.text().find("Files/sequences/short.txt: the opening ended without naming a save"),
              std::string::npos)
        << errors.text();
    ASSERT_NE(scene.nextScene, nullptr);
    EXPECT_NE(dynamic_cast<MenuScene*>(scene.nextScene.get()), nullptr);
}

TEST_F(WelcomeTest, TheOpeningOfTheGamePlaysInUnderAMinute)
{
    TempGameDir dir(true);
    HeadlessGame headless;
    FakeKeyboard keys;
    CapturedStream trace(std::cout);
    WelcomeSCS scene("welcome");
    const int frames = playThrough(scene, "Mira", keys);
    ASSERT_TRUE(scene.finished);
    ASSERT_NE(currentSave, nullptr);
    EXPECT_EQ(currentSave->saveName, "Mira");
    EXPECT_EQ(saveList(), (std::vector<std::string>{"Mira"}));
    // At 0.05 s per frame, the frame count times 0.05 is the scene time the whole opening took.
    EXPECT_LT(static_cast<float>(frames) * 0.05f, 60.f) << "played at the normal pace with prompt answers";
    EXPECT_NE(dynamic_cast<WalkingScene*>(scene.nextScene.get()), nullptr);
}

// A save name of 24 of the widest letters is taken whole, shows whole on the
// input line and in the greeting that follows; the greeting shrinks only then.
TEST_F(WelcomeTest, ALongNameShowsWholeAndAShortOneKeepsTheSize)
{
    ensureGameFont();
    HeadlessGame headless;
    FixedDate date(1, 9, 2024);
    FakeKeyboard keys;
    // The 26 matches the standard text size checked at the end of each case.
    const char widest = widestLetter(26);
    struct Case {
        std::string name;
        bool shrinks;
    };
    const Case cases[] = {{std::string(maxSaveNameLength, widest), true}, {"Ada", false}};
    for (const Case& c : cases) {
        TempGameDir dir;
        WelcomeSCS scene("welcome");
        for (int i = 0; i < 2000 && scene.state != State::Entering; ++i) {
            keys.releaseAll();
            if (scene.state == State::TextShown)
                keys.press(sf::Keyboard::Z);
            scene.update(0.05f);
        }
        ASSERT_EQ(scene.state, State::Entering);
        // The extra "!" tests the length limit: a long name is already full, so only the short one
        // takes it.
        typeText(scene, c.name + "!");   // one letter too many for a long name
        scene.update(0.f);
        EXPECT_EQ(scene.input, c.name + (c.shrinks ? "" : "!"));
        // The input line must end within rightEdge, the right bound of the text area.
        EXPECT_LE(rightEnd(scene.entryText), scene.rightEdge()) << c.name;
        // The short name took the extra "!", so it is removed before Enter.
        if (!c.shrinks)
            typeText(scene, "\b");
        typeText(scene, "\r");
        ASSERT_NE(currentSave, nullptr) << c.name;
        ASSERT_EQ(currentSave->saveName, c.name);
        keys.releaseAll();
        for (int i = 0; i < 200 && scene.state != State::TextShown; ++i)
            scene.update(0.05f);
        const std::string greeting = scene.mainText.getString().toAnsiString();
        ASSERT_NE(greeting.find(c.name), std::string::npos) << greeting;
        EXPECT_LE(rightEnd(scene.mainText), scene.rightEdge()) << greeting;
        // Only the long name needs a greeting smaller than the standard 26.
        EXPECT_EQ(scene.mainText.getCharacterSize() < 26u, c.shrinks) << greeting;
        // Played on, a later text has the standard size again.
        keys.press(sf::Keyboard::Z);
        // Plays until the main text changes to the next text.
        for (int i = 0; i < 200 && scene.mainText.getString().toAnsiString() == greeting; ++i)
            scene.update(0.05f);
        EXPECT_EQ(scene.mainText.getCharacterSize(), 26u);
        clearCurrentSave();
    }
}
}
