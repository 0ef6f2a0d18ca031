#include "dialogue/speech_box_scene.hpp"

#include "unit/dialogue/dialogue_test_support.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using State = SpeechManager::State;
constexpr float frame = 0.06f;   // a little more than the normal step: one step per update

// Updates until the condition holds (at most `limit` frames); false if it never does.
bool updateUntil(BasicSpeechScene& scene, const std::function<bool()>& done, float dt = frame, int limit = 500)
{
    for (int i = 0; i < limit && !done(); ++i)
        scene.update(dt);
    return done();
}

bool reach(BasicSpeechScene& scene, State state)
{
    return updateUntil(scene, [&] { return scene.state == state; });
}

TEST(BasicSpeechScene, ChoosesTheStepIntervalFromTheKeysAndTheState)
{
    TempGameDir dir;
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"* abc", "? q", "- v"});
    scene.update(0.f);
    EXPECT_EQ(scene.stepInterval, 0.05f);
    keys.press(sf::Keyboard::X);
    scene.update(0.f);
    EXPECT_EQ(scene.stepInterval, 0.015f);
    keys.press(sf::Keyboard::Z);
    ASSERT_TRUE(reach(scene, State::Entering));
    scene.update(0.f);
    EXPECT_EQ(scene.stepInterval, 0.5f) << "the cursor blinks at its own pace whatever is held";
}

TEST(BasicSpeechScene, HoldingZRevealsAtTheNormalPaceAndMovesOnOneStepAfterEachText)
{
    TempGameDir dir;
    FakeKeyboard keys;
    keys.press(sf::Keyboard::Z);
    SpeechBoxScene scene(Lines{"* ab", "* c"});
    const std::vector<std::string> shown{"", "a", "ab", "ab", "", "c"};
    const std::vector<State> states{State::TypingText, State::TypingText, State::TypingText,
                                    State::TextShown,  State::TypingText, State::TypingText};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        scene.update(frame);
        EXPECT_EQ(scene.state, states[i]) << i;
        EXPECT_EQ(scene.mainText.getString().toAnsiString(), shown[i]) << i;
    }
    keys.release(sf::Keyboard::Z);
    keys.press(sf::Keyboard::Enter);
    ASSERT_TRUE(updateUntil(scene, [&] { return scene.finished; }));
}

TEST(BasicSpeechScene, SelectsAndConfirmsChoicesWithThePolledKeys)
{
    TempGameDir dir;
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"> q", "  3 1 1 1", "  a", "  b", "  c", "* A", "* B", "* C"});
    scene.update(frame);
    ASSERT_EQ(scene.state, State::TypingPrompt);
    ASSERT_EQ(scene.choiceTexts.size(), 3u) << "the choice texts are made in the first update at the prompt";
    EXPECT_EQ(scene.selectedChoice, -1);
    ASSERT_TRUE(reach(scene, State::Choosing));
    EXPECT_EQ(scene.choiceTexts[0].getString().toAnsiString(), "a");
    EXPECT_EQ(scene.choiceTexts[2].getString().toAnsiString(), "c");

    keys.press(sf::Keyboard::Z);
    scene.update(0.f);
    EXPECT_EQ(scene.state, State::Choosing) << "nothing is confirmed before a choice is selected";
    keys.release(sf::Keyboard::Z);

    // Holding a key moves the selection once more than 0.1 s have passed in
    // Choosing (one frame was spent there already) and then after every 0.1 s.
    keys.press(sf::Keyboard::Left);
    std::vector<int> selections;
    for (int i = 0; i < 4; ++i) {
        scene.update(frame);
        selections.push_back(scene.selectedChoice);
    }
    EXPECT_EQ(selections, (std::vector<int>{-1, 0, 0, 0}));
    keys.release(sf::Keyboard::Left);

    keys.press(sf::Keyboard::D);
    selections.clear();
    for (int i = 0; i < 6; ++i) {
        scene.update(frame);
        selections.push_back(scene.selectedChoice);
    }
    EXPECT_EQ(selections, (std::vector<int>{0, 1, 1, 2, 2, 2})) << "no wrap-around at the last choice";
    keys.release(sf::Keyboard::D);
    scene.update(frame);
    EXPECT_EQ(scene.choiceTexts[2].getFillColor(), scene.highlightColour);
    EXPECT_EQ(scene.choiceTexts[0].getFillColor(), scene.normalColour);

    keys.press(sf::Keyboard::Enter);
    scene.update(frame);
    EXPECT_TRUE(scene.choiceTexts.empty());
    EXPECT_EQ(scene.state, State::Advance);
    EXPECT_EQ(scene.mainText.getString().toAnsiString(), "q") << "the prompt stays until the next text starts";
    keys.release(sf::Keyboard::Enter);
    ASSERT_TRUE(reach(scene, State::TextShown));
    EXPECT_EQ(scene.mainText.getString().toAnsiString(), "C");
}

TEST(BasicSpeechScene, TheFirstPressOfRightSelectsTheLastChoice)
{
    TempGameDir dir;
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"> q", "  2 0 0", "  a", "  b"});
    ASSERT_TRUE(reach(scene, State::Choosing));
    keys.press(sf::Keyboard::Right);
    ASSERT_TRUE(updateUntil(scene, [&] { return scene.selectedChoice != -1; }));
    EXPECT_EQ(scene.selectedChoice, 1);
    keys.release(sf::Keyboard::Right);
    keys.press(sf::Keyboard::A);
    ASSERT_TRUE(updateUntil(scene, [&] { return scene.selectedChoice == 0; }));
    scene.update(0.2f);
    EXPECT_EQ(scene.selectedChoice, 0) << "no wrap-around at the first choice";
}

TEST(BasicSpeechScene, TypedCharactersReachTheInputOnlyWhileEntering)
{
    PlayingSave playing(true);
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"? Who?", "- who", "* ok"});
    scene.onTextEntered('x');
    ASSERT_TRUE(reach(scene, State::Entering));
    for (char code : {'Z', 'a', 'd', 'X'})
        scene.onTextEntered(code);
    scene.update(0.f);
    EXPECT_EQ(scene.entryText.getString().toAnsiString(), ">  ZadX_");
    keys.press(sf::Keyboard::Z);   // held keys do not end the input
    scene.update(frame);
    EXPECT_EQ(scene.state, State::Entering);
    scene.onTextEntered(13);
    EXPECT_EQ(playing.save().getText("who"), "ZadX");
}

TEST(BasicSpeechScene, FaceCommandsMakeAndRemoveTheTalkingPortrait)
{
    TempGameDir dir;
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"# FACE anna", "* hello", "# FACE NONE", "# FACE milo"});
    ASSERT_TRUE(reach(scene, State::AtCommand));
    ASSERT_NE(scene.face, nullptr);
    ASSERT_TRUE(reach(scene, State::TypingText));
    scene.update(frame);
    EXPECT_TRUE(scene.face->talking);
    ASSERT_TRUE(reach(scene, State::TextShown));
    EXPECT_FALSE(scene.face->talking) << "the portrait talks only while a text is revealed";
    EXPECT_EQ(scene.face->frame, 0);

    keys.press(sf::Keyboard::Z);
    ASSERT_TRUE(reach(scene, State::AtCommand));
    EXPECT_EQ(scene.face, nullptr);
    ASSERT_TRUE(updateUntil(scene, [&] { return scene.face != nullptr; }));
}

TEST(BasicSpeechScene, ASequenceWithoutEntriesClosesAfterItsFirstStep)
{
    TempGameDir dir;
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{});
    scene.update(0.01f);
    EXPECT_FALSE(scene.finished) << "the first step needs more than the interval";
    scene.update(frame);
    EXPECT_TRUE(scene.finished);
}

} // namespace
