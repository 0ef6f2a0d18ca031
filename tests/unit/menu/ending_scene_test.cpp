/*
 * Tests EndingScene, the end screen that a dialogue line "# END" opens above the speech box and
 * walking scene. The fixture builds on GameInPlayTest, where the listed save "hero" is
 * currentSave; reachTheEnd starts a fresh RunningGame, leaves game_finished=0 on disk and 1
 * unsaved in memory, then idles until the end screen is on top. The tests check the credits and
 * their margins, the two answers, the unsaved-ending question on leaving, and that a key held from
 * before answers nothing. savedNumbers reads the save's number file so a test can tell whether
 * game_finished=1 reached the disk.
 */
#include "menu/ending_scene.hpp"

#include "dialogue/speech_box_scene.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_list.hpp"
#include "unit/menu/game_in_play_fixture.hpp"
#include "world/walking_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using Key = sf::Keyboard::Key;

std::string shown(const sf::Text& text)
{
    return text.getString().toAnsiString();
}

// The finale as the tower plays it: a dialogue in a speech box over the walking
// scene reaches "# END", and the end screen opens above it. The listed save
// "hero" is currentSave, with its jackdaw named.
class EndingSceneTest : public GameInPlayTest {
protected:
    EndingSceneTest()
    {
        // The credits below quote this name.
        currentSave->setText("jackdaw_name", "Pip");
        reachTheEnd();
    }

    void reachTheEnd()
    {
        run.reset();  // one game at a time: theGame is the latest
        run = std::make_unique<RunningGame>(std::make_unique<WalkingScene>("yard"));
        // The speech box starts on the next frame, above the walking scene, and runs the "# END"
        // line first.
        run->game.pendingScene = std::make_unique<SpeechBoxScene>(std::vector<std::string>{"# END", "* Walk on."});
        // The story's last change, not yet saved.
        currentSave->setNumber(0, "game_finished");
        // Writing 0 and then setting 1 leaves the disk at game_finished=0 and the save with an
        // unsaved change, which the main-menu question and the "saves nothing" checks depend on.
        currentSave->write();
        currentSave->setNumber(1, "game_finished");
        // At most 20 frames of 0.06 s, stopping as soon as the end screen is on top.
        for (int i = 0; i < 20 && !run->top<EndingScene>(); ++i)
            run->idle(0.06f);
    }
    std::string savedNumbers() const { return dir.readFile("Files/saves/hero/number.data"); }
};

TEST_F(EndingSceneTest, TheEndCommandOpensTheCreditsOnTheirOwnBoardAboveTheDialogue)
{
    auto* ending = run->top<EndingScene>();
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(scenes(), 3u) << "walking scene, speech box, end screen";
    EXPECT_FALSE(ending->inThumbnail);
    EXPECT_EQ(shown(ending->titleText()), "~ THE END ~");
    std::vector<std::string> credits;
    for (const sf::Text& text : ending->creditTexts())
        credits.push_back(shown(text));
    EXPECT_NE(std::find(credits.begin(), credits.end(), "Starring hero as the new pupil,"), credits.end());
    EXPECT_NE(std::find(credits.begin(), credits.end(), "and Pip as the jackdaw."), credits.end());
    EXPECT_NE(std::find(credits.begin(), credits.end(), "Thank you for playing, hero!"), credits.end());
    for (const sf::Text& text : ending->creditTexts()) {
        const sf::FloatRect box = text.getGlobalBounds();
        // Every credit line lies within x = 60 to 740.
        EXPECT_GE(box.left, 60.f) << shown(text);
        EXPECT_LE(box.left + box.width, 740.f) << shown(text);
    }
    EXPECT_EQ(shown(ending->questionText()), "Continue after the end?");
    const auto& answers = ending->answerButtons().buttons;
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(shown(answers[0].label), "Yes, play on");
    EXPECT_EQ(shown(answers[1].label), "Main menu");
    EXPECT_EQ(ending->answerButtons().selected, 0);
}

TEST_F(EndingSceneTest, PlayingOnClosesTheScreenAndTheDialogueGoesOn)
{
    // Enter takes the default first answer, "Yes, play on".
    run->press({Key::Enter});
    auto* box = run->top<SpeechBoxScene>();
    ASSERT_NE(box, nullptr);
    // Up to 100 frames for the speech box to reach its next line.
    for (int i = 0; i < 100 && box->display != "Walk on."; ++i)
        run->idle(0.06f);
    EXPECT_EQ(box->display, "Walk on.");
    EXPECT_EQ(savedNumbers().find("game_finished=1"), std::string::npos) << "playing on saves nothing";
}

// "Main menu" with the ending unsaved asks first, as the pause menu does.
TEST_F(EndingSceneTest, LeavingForTheMainMenuAsksAboutTheUnsavedEnding)
{
    struct Case {
        const char* answer;
        std::initializer_list<Key> keys;
        bool written;
    } const cases[] = {{"Save and leave", {Key::Enter}, true}, {"Don't save", {Key::Down, Key::Enter}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case starts a new game at the end, with the ending unsaved again.
        reachTheEnd();
        // Down, Enter chooses "Main menu".
        run->press({Key::Down, Key::Enter});
        auto* ending = run->top<EndingScene>();
        ASSERT_NE(ending, nullptr);
        ASSERT_TRUE(ending->confirming);
        EXPECT_EQ(shown(ending->questionText()), "Ai munca nesalvata. Ce vrei sa faci?");
        EXPECT_EQ(ending->confirmationButtons().selected, 0);

        run->press(c.keys);
        EXPECT_NE(run->top<MenuScene>(), nullptr);
        // Only the main menu remains on the stack.
        EXPECT_EQ(scenes(), 1u);
        EXPECT_EQ(savedNumbers().find("game_finished=1") != std::string::npos, c.written);
    }
}

TEST_F(EndingSceneTest, EscapeTakesTheQuestionBackAndASavedEndingLeavesAtOnce)
{
    // Escape withdraws the question but keeps the end screen open.
    run->press({Key::Down, Key::Enter, Key::Escape});
    auto* ending = run->top<EndingScene>();
    ASSERT_NE(ending, nullptr);
    EXPECT_FALSE(ending->confirming);

    // The selection is still on "Main menu", so Enter chooses it again; with the ending now
    // written it leaves without asking.
    currentSave->write();
    run->press({Key::Enter});
    EXPECT_NE(run->top<MenuScene>(), nullptr);
    EXPECT_EQ(scenes(), 1u);
}

// Z held through the last texts, and its auto-repeats, must not answer for the player.
TEST_F(EndingSceneTest, AKeyHeldFromBeforeTheScreenAnswersNothing)
{
    // Builds its own game because Enter must go down before the end screen exists, which
    // reachTheEnd does not allow.
    run.reset();
    run = std::make_unique<RunningGame>(std::make_unique<WalkingScene>("yard"));
    run->game.pendingScene = std::make_unique<SpeechBoxScene>(std::vector<std::string>{"# END"});
    run->game.frame({keyEvent(Key::Enter)}, 0.01f);   // pressed, and held
    for (int i = 0; i < 20 && !run->top<EndingScene>(); ++i)
        run->idle(0.06f);
    ASSERT_NE(run->top<EndingScene>(), nullptr);
    for (int i = 0; i < 3; ++i)
        run->game.frame({keyEvent(Key::Enter)}, 0.01f);   // its auto-repeats
    EXPECT_NE(run->top<EndingScene>(), nullptr);
    // Only after the release does a new press count.
    run->game.frame({keyEvent(Key::Enter, sf::Event::KeyReleased)}, 0.01f);
    run->press({Key::Enter});
    EXPECT_EQ(run->top<EndingScene>(), nullptr) << "a fresh press answers";
}
}
