/*
 * Tests that a speech cut-scene puts its texts, face picture and choice columns at fixed spots,
 * that its input line shows typed letters, and that finishing runs the end hook once.
 * CountingCutScene counts calls to onSequenceEnd. updateUntil drives the scene in 0.06 s frames
 * until a wanted speech state, so each check reads the layout only after the sequence has reached
 * the node that creates it.
 */
#include "dialogue/speech_cut_scene.hpp"

#include "unit/dialogue/dialogue_test_support.hpp"

#include <gtest/gtest.h>

namespace {

using State = SpeechManager::State;

// Counts onSequenceEnd calls, so a test can check that finishing the sequence triggers the hook
// exactly once.
class CountingCutScene final : public SpeechCutScene {
public:
    using SpeechCutScene::SpeechCutScene;
    void onSequenceEnd() override { ++ends; }
    int ends = 0;
};

void updateUntil(BasicSpeechScene& scene, State state)
{
    // The 500-frame cap (30 s of scene time) makes a sequence that never reaches the state fail
    // the assertion below instead of hanging.
    for (int i = 0; i < 500 && scene.state != state; ++i)
        scene.update(0.06f);
    ASSERT_EQ(scene.state, state);
}

TEST(SpeechCutScene, LaysOutItsTextsOnTheBlackScreen)
{
    TempGameDir dir(false);
    FakeKeyboard keys;
    dir.writeFile("Files/sequences/talk.txt", "# FACE milo\n> Which?\n  3 0 0 0\n  one\n  two\n  three\n");
    CountingCutScene scene("talk");
    EXPECT_TRUE(scene.inThumbnail);
    EXPECT_EQ(scene.mainText.getPosition(), sf::Vector2f(100.f, 350.f));
    EXPECT_EQ(scene.mainText.getCharacterSize(), 26u);
    EXPECT_EQ(scene.mainText.getLineSpacing(), 1.6f);
    EXPECT_EQ(scene.mainText.getFillColor(), sf::Color(200, 200, 200, 255));
    EXPECT_EQ(scene.entryText.getPosition(), sf::Vector2f(150.f, 460.f));
    EXPECT_EQ(scene.highlightColour, sf::Color(255, 0, 0, 255));

    // The face exists only once the FACE command is reached, so it is checked after AtCommand.
    updateUntil(scene, State::AtCommand);
    ASSERT_NE(scene.face, nullptr);
    EXPECT_EQ(scene.face->sprite.getPosition(), sf::Vector2f(400.f, 225.f));
    EXPECT_EQ(scene.face->sprite.getScale(), sf::Vector2f(3.f, 3.f));

    updateUntil(scene, State::TypingPrompt);
    ASSERT_EQ(scene.choiceTexts.size(), 3u);
    // The three choices sit in columns 200 apart, starting at 125, all on the entry line's height.
    const float columns[] = {125.f, 325.f, 525.f};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(scene.choiceTexts[i].getPosition(), sf::Vector2f(columns[i], 460.f)) << i;
}

TEST(SpeechCutScene, ShowsTheInputLineAndEndsOnce)
{
    PlayingSave playing;
    FakeKeyboard keys;
    playing.dir.writeFile("Files/sequences/ask.txt", "? Name?\n- pet\n");
    CountingCutScene scene("ask");
    updateUntil(scene, State::Entering);
    scene.onTextEntered('R');
    scene.onTextEntered('x');
    // A zero-length update refreshes the input line so it reflects the two typed letters.
    scene.update(0.f);
    EXPECT_EQ(scene.entryText.getString().toAnsiString(), ">  Rx_");
    // Code 13 is Enter: it stores the typed answer in the save under the variable named by the "-
    // pet" line.
    scene.onTextEntered(13);
    EXPECT_EQ(playing.save().getText("pet"), "Rx");
    for (int i = 0; i < 5; ++i)
        scene.update(0.06f);
    EXPECT_TRUE(scene.finished);
    EXPECT_EQ(scene.ends, 1);
}

} // namespace
