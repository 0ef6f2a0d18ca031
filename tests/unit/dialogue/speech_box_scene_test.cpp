/*
 * Checks where SpeechBoxScene places its box, texts, choices, input line and portrait. It also
 * checks that typed names and texts naming them stay inside the box. Tests build the scene from
 * sequence lines in a temporary game folder, with the game font loaded where text sizes matter.
 * They drive it with update, typed characters and a fake keyboard, and read its public fields.
 */
#include "dialogue/speech_box_scene.hpp"

#include "unit/dialogue/dialogue_test_support.hpp"

#include <gtest/gtest.h>

namespace {

using State = SpeechManager::State;

// Updates in 0.06 s steps, at most 500 of them (30 s of play), until the state is reached. A
// failed ASSERT here leaves only this helper.
void updateUntil(SpeechBoxScene& scene, State state)
{
    for (int i = 0; i < 500 && scene.state != state; ++i)
        scene.update(0.06f);
    ASSERT_EQ(scene.state, state);
}

TEST(SpeechBoxScene, StandsOnTheBottomEdgeWithTheTextInsideTheBox)
{
    TempGameDir dir;
    SpeechBoxScene scene(Lines{"* hi"});
    const sf::Vector2u size = scene.boxTexture.getSize();
    ASSERT_GT(size.x, 0u) << "the built game folder holds the speech box picture";
    EXPECT_EQ(scene.boxSprite.getOrigin(), sf::Vector2f(static_cast<float>(size.x / 2), static_cast<float>(size.y)));
    EXPECT_EQ(scene.boxSprite.getScale(), sf::Vector2f(0.8f, 0.8f));
    EXPECT_EQ(scene.boxSprite.getPosition(), sf::Vector2f(400.f, 600.f));
    // The box is scaled 0.8 and anchored at its bottom middle on (400, 600). Its left edge is
    // therefore 400 − width × 0.4 and its top 600 − height × 0.8, and the text starts 25 right of
    // that edge and 35 below that top.
    const sf::Vector2f mainPosition(400.f - static_cast<float>(size.x) * 0.8f * 0.5f + 25.f,
                                    600.f - static_cast<float>(size.y) * 0.8f + 35.f);
    EXPECT_EQ(scene.mainText.getPosition(), mainPosition);
    EXPECT_EQ(scene.mainText.getCharacterSize(), 25u);
    EXPECT_EQ(scene.mainText.getLineSpacing(), 1.5f);
    EXPECT_EQ(scene.mainText.getFillColor(), sf::Color(0, 0, 0, 255));
    EXPECT_EQ(scene.highlightColour, sf::Color(128, 0, 0, 255));
    EXPECT_TRUE(scene.inThumbnail);
    EXPECT_FALSE(scene.isOverlay);
}

TEST(SpeechBoxScene, WithoutItsPictureTheTextStandsBelowTheScreen)
{
    TempGameDir dir(false);
    SpeechBoxScene scene(Lines{"* hi"});
    // With no picture the box size is zero, so both edges sit at (400, 600) and the text lands at
    // (425, 635).
    EXPECT_EQ(scene.mainText.getPosition(), sf::Vector2f(425.f, 635.f));
}

TEST(SpeechBoxScene, SpreadsTheChoicesOverTheWidthOfThePreviousText)
{
    TempGameDir dir;
    ensureGameFont();
    FakeKeyboard keys;
    keys.press(sf::Keyboard::Z);
    SpeechBoxScene scene(Lines{"* a rather wide text", "> q", "  3 0 0 0", "  a", "  b", "  c"});
    updateUntil(scene, State::TypingPrompt);
    // The choices are laid out while the main text still shows the previous text.
    sf::Text previous = scene.mainText;
    previous.setString("a rather wide text");
    const float width = previous.getLocalBounds().width;
    ASSERT_GT(width, 0.f);
    const sf::Vector2f main = scene.mainText.getPosition();
    ASSERT_EQ(scene.choiceTexts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const sf::Text& choice = scene.choiceTexts[static_cast<std::size_t>(i)];
        // The three choices split the previous text's width into thirds. They start 15 right of
        // the text and one line below it: 25 × 1.5 line spacing plus 10.
        EXPECT_FLOAT_EQ(choice.getPosition().x, main.x + 15.f + static_cast<float>(i) * width / 3.f) << i;
        EXPECT_FLOAT_EQ(choice.getPosition().y, main.y + 25.f * 1.5f + 10.f) << i;
        EXPECT_EQ(choice.getCharacterSize(), 25u);
        EXPECT_EQ(choice.getFillColor(), scene.normalColour);
    }
}

TEST(SpeechBoxScene, ChoicesWithNothingShownBeforeStartAtOnePlace)
{
    TempGameDir dir;
    ensureGameFont();
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"> q", "  2 0 0", "  a", "  b"});
    updateUntil(scene, State::TypingPrompt);
    ASSERT_EQ(scene.choiceTexts.size(), 2u);
    // With no text shown before, the width to share is zero, so both choices start at the same
    // place.
    EXPECT_EQ(scene.choiceTexts[0].getPosition(), scene.choiceTexts[1].getPosition());
}

TEST(SpeechBoxScene, ShowsTheInputLineBelowThePromptAndThePortraitOnTheBoxEdge)
{
    TempGameDir dir;
    ensureGameFont();
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"# FACE anna", "? Name?", "- v"});
    const sf::Vector2f main = scene.mainText.getPosition();
    EXPECT_EQ(scene.entryText.getPosition(), sf::Vector2f(main.x + 15.f, main.y + 25.f * 1.5f + 10.f));
    EXPECT_EQ(scene.entryText.getFont(), gameFont);
    EXPECT_EQ(scene.entryText.getFillColor(), scene.normalColour);

    updateUntil(scene, State::AtCommand);
    ASSERT_NE(scene.face, nullptr);
    const sf::Vector2u box = scene.boxTexture.getSize();
    const float boxLeft = 400.f - static_cast<float>(box.x) * 0.4f;
    const float frameWidth = static_cast<float>(scene.face->texture.getSize().x / 2) * 3.f;
    EXPECT_EQ(scene.face->sprite.getScale(), sf::Vector2f(3.f, 3.f));
    // The portrait is scaled 3 times, and one frame is half the sheet width. Its x is the box's
    // left edge plus 20 plus half a scaled frame, and its y is the box's top edge.
    EXPECT_FLOAT_EQ(scene.face->sprite.getPosition().x, boxLeft + 20.f + frameWidth / 2.f);
    EXPECT_FLOAT_EQ(scene.face->sprite.getPosition().y, 600.f - static_cast<float>(box.y) * 0.8f);
}

// A name of the widest letters, typed for as long as the box takes it, stays
// inside the box; so does a text that names it.
TEST(SpeechBoxScene, TheInputLineAndTheTextsStayInsideTheBox)
{
    ensureGameFont();
    PlayingSave playing(true);
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"? Name the bird", "- bird", "* Look, $bird  is singing along with the bell!"});
    updateUntil(scene, State::Entering);
    const char widest = widestLetter(scene.entryText.getCharacterSize());
    // Eighty widest letters are more than the box takes; the scene keeps more than ten and at most
    // maxTypedBytes, and the hint names the count it kept.
    typeText(scene, std::string(80, widest));
    scene.update(0.f);
    EXPECT_GT(scene.input.size(), 10u);
    EXPECT_LE(scene.input.size(), SpeechManager::maxTypedBytes);
    EXPECT_LE(rightEnd(scene.entryText), scene.rightEdge());
    EXPECT_LE(scene.rightEdge(), 800.f);
    EXPECT_EQ(scene.inputHint, "(at most " + std::to_string(scene.input.size()) + " letters)");
    EXPECT_LE(rightEnd(scene.hintText), scene.rightEdge()) << "the hint is readable whole";

    const std::string name = scene.input;
    // The carriage return ends the entry and stores the name in the save under bird, the input's
    // target.
    typeText(scene, "\r");
    EXPECT_EQ(playing.save().getText("bird"), name);
    updateUntil(scene, State::TextShown);
    EXPECT_NE(scene.mainText.getString().toAnsiString().find(name), std::string::npos);
    EXPECT_LE(rightEnd(scene.mainText), scene.rightEdge());
}
}
