/*
 * Tests PauseMenuScene, opened by Escape or lost focus over the walking scene: its button layout,
 * Resume, saving with pop-ups, leaving for the main menu with the unsaved-work question, and
 * saving with no listed save. Saving runs while frames go on, so untilSaved idles frames until
 * currentSave->writing() turns false. stepOfAWrite and SaveDisk::watch let a test hold or fail the
 * step that renames into Files/saves/hero, to see the game mid-write. popups counts SavePopupScene
 * overlays, which live in the overlay list rather than on the scene stack.
 */
#include "menu/pause_menu_scene.hpp"

#include "menu/menu_scene.hpp"
#include "save/save_disk.hpp"
#include "save/save_list.hpp"
#include "save/save_popup_scene.hpp"
#include "unit/menu/game_in_play_fixture.hpp"
#include "unit/save/save_write_steps.hpp"
#include "world/walking_scene.hpp"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
using Key = sf::Keyboard::Key;

// A game in play: a walking scene is the only scene.
class PauseMenuSceneTest : public GameInPlayTest {
protected:
    // Each test begins with the walking scene as the only scene.
    PauseMenuSceneTest() { run = std::make_unique<RunningGame>(std::make_unique<WalkingScene>("yard")); }

    std::string savedText() const { return dir.readFile("Files/saves/hero/text.data"); }
    std::size_t popups() const
    {
        std::size_t count = 0;
        for (const auto& scene : run->game.overlayList())
            count += dynamic_cast<const SavePopupScene*>(scene.get()) ? 1u : 0u;
        return count;
    }
    // Frames, as the game runs them while play goes on, until the save chosen in
    // the pause menu is written and its outcome taken in (at most ten seconds).
    void untilSaved()
    {
        // The clock caps the wait at ten seconds, so a write that never ends fails the test rather
        // than hanging it.
        sf::Clock clock;
        while (currentSave->writing() && clock.getElapsedTime().asSeconds() < 10.f) {
            // The 1 ms sleep gives the write time between frames; idle(0.f) lets the game take in
            // the outcome without moving time on.
            sf::sleep(sf::milliseconds(1));
            run->idle(0.f);
        }
        ASSERT_FALSE(currentSave->writing());
    }
};

TEST_F(PauseMenuSceneTest, EscapeInPlayOpensTheThreeButtonsOverTheWalkingScene)
{
    run->press({Key::Escape});
    auto* pause = run->top<PauseMenuScene>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(scenes(), 2u);
    EXPECT_FALSE(pause->confirming);
    const auto& buttons = pause->mainButtons().buttons;
    ASSERT_EQ(buttons.size(), 3u);
    // Tops 75 apart with buttons 50 high leave 25 between buttons.
    const float tops[] = {200.f, 275.f, 350.f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(buttons[i].position.y, tops[i]);
        EXPECT_FLOAT_EQ(buttons[i].size.y, 50.f);
    }
    EXPECT_NEAR(pause->confirmationButtons().buttons[1].position.y, 354.55f, 0.01f);
    EXPECT_FALSE(pause->inThumbnail);
}

// Escape held: its auto-repeats reach the menu it opened and must not close it.
TEST_F(PauseMenuSceneTest, AHeldEscapeOpensTheMenuOnceAndLeavesItOpen)
{
    // Four presses with no release: the first opens the menu, the rest act as auto-repeats.
    for (int i = 0; i < 4; ++i)
        run->game.frame({keyEvent(Key::Escape)}, 0.01f);
    ASSERT_NE(run->top<PauseMenuScene>(), nullptr);
    EXPECT_EQ(scenes(), 2u);
    run->game.frame({keyEvent(Key::Escape, sf::Event::KeyReleased)}, 0.01f);
    run->press({Key::Escape});
    EXPECT_EQ(scenes(), 1u) << "a new press closes it";
}

TEST_F(PauseMenuSceneTest, LosingTheFocusInPlayOpensThePauseMenu)
{
    sf::Event lost;
    lost.type = sf::Event::LostFocus;
    run->game.frame({lost}, 0.01f);
    EXPECT_NE(run->top<PauseMenuScene>(), nullptr);
}

TEST_F(PauseMenuSceneTest, SavingTwiceWritesTwiceAndShowsTwoPopups)
{
    currentSave->setText("clue", "first");
    // Escape, Down, Enter chooses Save, the second button.
    run->press({Key::Escape, Key::Down, Key::Enter});
    untilSaved();
    EXPECT_NE(savedText().find("clue=first"), std::string::npos);
    EXPECT_FALSE(currentSave->unsavedChanges);
    ASSERT_EQ(popups(), 1u);

    currentSave->setText("clue", "second");
    // The menu stays open on Save, so Enter alone saves again.
    run->press({Key::Enter});
    untilSaved();
    EXPECT_NE(savedText().find("clue=second"), std::string::npos);
    ASSERT_EQ(popups(), 2u);
    const Scene* newest = run->game.overlayList().back().get();
    const Scene* oldest = run->game.overlayList().front().get();
    // The newer pop-up has run for less time, which is how it is told from the older one.
    EXPECT_LT(dynamic_cast<const SavePopupScene&>(*newest).elapsed, dynamic_cast<const SavePopupScene&>(*oldest).elapsed)
        << "the second pop-up lies above the first";
    auto* popup = dynamic_cast<const SavePopupScene*>(newest);
    EXPECT_EQ(popup->nameLabel().getString().toAnsiString(), "hero");
    EXPECT_EQ(popup->messageLabel().getString().toAnsiString(), "was saved.");
    EXPECT_NE(run->top<PauseMenuScene>(), nullptr) << "the pause menu stays open";
}

// The save is written while the game goes on; its pop-up comes once the write
// reached the disk whole, and until then the save on disk is the previous one.
TEST_F(PauseMenuSceneTest, TheSaveIsAnnouncedOnlyOnceItsWriteIsWhole)
{
    // Finds which step of this save's write is the rename; a result of 0 or less means it was not
    // found.
    const long swap = stepOfAWrite(*currentSave, "rename Files/saves/hero -> ");
    ASSERT_GT(swap, 0);
    currentSave->setText("clue", "whole");
    run->press({Key::Escape, Key::Down});
    // Armed after moving to Save and before Enter, so the step it watches belongs to the write
    // that Enter starts.
    SaveDisk::watch(swap, SaveDisk::Fault::hold);
    run->press({Key::Enter});
    ASSERT_TRUE(SaveDisk::waitUntilHeld(10.0));
    // Five frames pass with the write held; none may announce it.
    for (int i = 0; i < 5; ++i)
        run->idle(0.01f);
    EXPECT_EQ(popups(), 0u) << "announced before the write was whole";
    EXPECT_TRUE(currentSave->writing());
    EXPECT_EQ(savedText().find("clue=whole"), std::string::npos);
    EXPECT_NE(run->top<PauseMenuScene>(), nullptr);

    SaveDisk::release();
    untilSaved();
    // Stops watching only after the write ended, so later writes run unhindered.
    SaveDisk::stopWatching();
    EXPECT_NE(savedText().find("clue=whole"), std::string::npos);
    ASSERT_EQ(popups(), 1u);
    const auto* popup = dynamic_cast<const SavePopupScene*>(run->game.overlayList().back().get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->messageLabel().getString().toAnsiString(), "was saved.");
    EXPECT_FALSE(currentSave->unsavedChanges);
}

// Choosing the main menu while the save is still being written waits for the
// write (the main menu reads, loads and deletes saves): a write that reached the
// disk leaves at once, one that failed asks the unsaved-work question.
TEST_F(PauseMenuSceneTest, MainMenuInTheMiddleOfASaveWaitsForItsWrite)
{
    struct Case {
        const char* what;
        SaveDisk::Fault fault;
        bool leaves;
    } const cases[] = {{"held, then whole", SaveDisk::Fault::hold, true},
                       {"the disk refuses a step", SaveDisk::Fault::error, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.reset();
        run = std::make_unique<RunningGame>(std::make_unique<WalkingScene>("yard"));
        const long swap = stepOfAWrite(*currentSave, "rename Files/saves/hero -> ");
        ASSERT_GT(swap, 0);
        currentSave->setText("clue", c.what);
        run->press({Key::Escape, Key::Down});
        SaveDisk::watch(swap, c.fault);
        run->press({Key::Enter});
        // Only the held step is waited for; the error case fails on its own.
        if (c.fault == SaveDisk::Fault::hold)
            ASSERT_TRUE(SaveDisk::waitUntilHeld(10.0));
        // Choosing Main Menu waits for the write inside press, so the held step must be released
        // from another thread.
        std::thread letGo([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            SaveDisk::release();
        });
        run->press({Key::Down, Key::Enter});   // Main Menu, while the write is held
        letGo.join();
        SaveDisk::stopWatching();
        EXPECT_FALSE(currentSave->writing());
        EXPECT_EQ(savedText().find(std::string("clue=") + c.what) != std::string::npos, c.leaves);
        // No Files/saves/.hero.new is left, whether the write finished or failed.
        EXPECT_FALSE(dir.exists("Files/saves/.hero.new"));
        if (c.leaves) {
            EXPECT_NE(run->top<MenuScene>(), nullptr);
            EXPECT_EQ(scenes(), 1u);
        } else {
            auto* pause = run->top<PauseMenuScene>();
            ASSERT_NE(pause, nullptr);
            EXPECT_TRUE(pause->confirming);
        }
    }
}

TEST_F(PauseMenuSceneTest, SaveThenMainMenuLeavesWithoutAsking)
{
    currentSave->setText("clue", "x");
    // Save, then Main Menu at once, without waiting for the write.
    run->press({Key::Escape, Key::Down, Key::Enter, Key::Down, Key::Enter});
    EXPECT_NE(run->top<MenuScene>(), nullptr);
    EXPECT_EQ(scenes(), 1u);
    EXPECT_EQ(popups(), 0u) << "leaving clears the pop-ups too";
}

TEST_F(PauseMenuSceneTest, UnsavedWorkIsAskedAbout)
{
    struct Case {
        const char* answer;
        std::initializer_list<Key> keys;
        bool written;
    } const cases[] = {{"Save and leave", {Key::Enter}, true}, {"Don't save", {Key::Down, Key::Enter}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        run.reset();  // one game at a time: theGame is the latest
        run = std::make_unique<RunningGame>(std::make_unique<WalkingScene>("yard"));
        currentSave->setText("clue", c.answer);
        // Escape, Down, Down, Enter chooses Main Menu, the third button.
        run->press({Key::Escape, Key::Down, Key::Down, Key::Enter});
        auto* pause = run->top<PauseMenuScene>();
        ASSERT_NE(pause, nullptr);
        EXPECT_TRUE(pause->confirming);
        // The question starts on "Save and leave".
        EXPECT_EQ(pause->confirmationButtons().selected, 0);
        EXPECT_EQ(pause->confirmationButtons().buttons[0].highlighted, 1);

        run->press(c.keys);
        EXPECT_NE(run->top<MenuScene>(), nullptr);
        EXPECT_EQ(scenes(), 1u);
        EXPECT_EQ(savedText().find(std::string("clue=") + c.answer) != std::string::npos, c.written);
    }
}

TEST_F(PauseMenuSceneTest, EscapeFromTheQuestionResumesAndTheNextPauseShowsTheButtons)
{
    currentSave->setText("clue", "x");
    // Escape from the question closes the whole pause menu, not just the question.
    run->press({Key::Escape, Key::Down, Key::Down, Key::Enter, Key::Escape});
    EXPECT_NE(run->top<WalkingScene>(), nullptr);
    EXPECT_EQ(scenes(), 1u);
    EXPECT_EQ(savedText().find("clue=x"), std::string::npos);

    run->press({Key::Escape});
    auto* pause = run->top<PauseMenuScene>();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->confirming);
    // The next pause starts on the main buttons, at the first one.
    EXPECT_EQ(pause->mainButtons().selected, 0);
}

TEST_F(PauseMenuSceneTest, ResumeClosesTheMenu)
{
    // Enter on the first button, Resume.
    run->press({Key::Escape, Key::Enter});
    EXPECT_NE(run->top<WalkingScene>(), nullptr);
    EXPECT_EQ(scenes(), 1u);
}

TEST_F(PauseMenuSceneTest, SaveWithoutAListedSaveWritesNothingAndShowsNothing)
{
    struct Case {
        const char* what;
        const char* save;  // the save played, if any
    } const cases[] = {{"no save", nullptr}, {"a save no longer listed", "ghost"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no current save; "ghost" is an in-memory save missing from the
        // list.
        clearCurrentSave();
        if (c.save)
            setCurrentSave(std::make_unique<SaveGame>(c.save, true));
        run.reset();
        // The pause menu is the only scene, with no walking scene below it.
        run = std::make_unique<RunningGame>(std::make_unique<PauseMenuScene>());
        run->press({Key::Down, Key::Enter});
        EXPECT_EQ(popups(), 0u);
        EXPECT_FALSE(dir.exists("Files/saves/ghost"));
        // The save list still holds only "hero".
        EXPECT_EQ(saveList(), std::vector<std::string>{"hero"});
    }
}

}  // namespace
