#include "dialogue/speech_box_scene.hpp"

#include "unit/dialogue/dialogue_test_support.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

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
    scene.update(frame);

    // The first press of Left selects the first choice at once; Left on it changes nothing.
    keys.press(sf::Keyboard::Left);
    scene.update(frame);
    EXPECT_EQ(scene.selectedChoice, 0);
    keys.release(sf::Keyboard::Left);
    keys.press(sf::Keyboard::A);
    scene.update(frame);
    EXPECT_EQ(scene.selectedChoice, 0) << "no wrap-around at the first choice";
    keys.release(sf::Keyboard::A);

    keys.press(sf::Keyboard::D);
    std::vector<int> selections;
    for (int i = 0; i < 12; ++i) {
        scene.update(frame);
        selections.push_back(scene.selectedChoice);
    }
    EXPECT_EQ(selections, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}))
        << "held: one move at the press, the next once held 0.4 s; no wrap-around at the last choice";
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
    scene.update(frame);
    EXPECT_EQ(scene.selectedChoice, 1);
    keys.release(sf::Keyboard::Right);
    keys.press(sf::Keyboard::A);
    scene.update(frame);
    EXPECT_EQ(scene.selectedChoice, 0);
}

// A player's tap lasts about 160 ms. However long the choices have waited, it
// moves the selection one step; a held key repeats every 0.1 s once held 0.4 s.
TEST(BasicSpeechScene, OneTapMovesTheChoiceOneStep)
{
    TempGameDir dir;
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"> q", "  5 0 0 0 0 0", "  a", "  b", "  c", "  d", "  e"});
    ASSERT_TRUE(reach(scene, State::Choosing));
    for (int i = 0; i < 20; ++i)
        scene.update(0.05f);   // a second of thinking
    struct Case {
        sf::Keyboard::Key key;
        float held;            // seconds, in frames of 1/64 s
        int selected;
    };
    const Case cases[] = {
        {sf::Keyboard::A, 0.16f, 0},     // the first press selects the first choice
        {sf::Keyboard::D, 0.16f, 1},
        {sf::Keyboard::Right, 0.2f, 2},
        {sf::Keyboard::D, 0.375f, 3},    // still short of the repeat delay
        {sf::Keyboard::Left, 0.02f, 2},  // a tap shorter than a frame still moves
        {sf::Keyboard::D, 0.55f, 4},     // at the press, at 0.4 s, then at 0.5 s (stops at the last)
        {sf::Keyboard::A, 0.55f, 1},     // at the press, at 0.4 s and at 0.5 s
    };
    for (const Case& c : cases) {
        keys.press(c.key);
        for (float t = 0.f; t < c.held; t += 1.f / 64.f)
            scene.update(1.f / 64.f);
        keys.release(c.key);
        scene.update(1.f / 64.f);
        for (int i = 0; i < 10; ++i)
            scene.update(0.05f);   // a pause between presses
        EXPECT_EQ(scene.selectedChoice, c.selected) << c.key << " held " << c.held << " s";
    }
}

// Z held through the last text must not pick the choice the first move selects:
// only a press made after the choices appeared confirms.
TEST(BasicSpeechScene, AConfirmHeldFromBeforeTheChoicesPicksNothing)
{
    TempGameDir dir;
    FakeKeyboard keys;
    keys.press(sf::Keyboard::Z);
    SpeechBoxScene scene(Lines{"* hello", "> q", "  2 1 1", "  a", "  b", "* A", "* B"});
    ASSERT_TRUE(reach(scene, State::Choosing)) << "the held Z goes on from the text";
    keys.press(sf::Keyboard::Z);   // its auto-repeat
    keys.press(sf::Keyboard::D);
    for (int i = 0; i < 10; ++i)
        scene.update(frame);
    EXPECT_EQ(scene.state, State::Choosing);
    EXPECT_EQ(scene.selectedChoice, 1);
    keys.release(sf::Keyboard::Z);
    scene.update(frame);
    keys.press(sf::Keyboard::Z);
    scene.update(frame);
    EXPECT_EQ(scene.state, State::Advance) << "a new press confirms";
    ASSERT_TRUE(reach(scene, State::TextShown));
    EXPECT_EQ(scene.mainText.getString().toAnsiString(), "B");
}

TEST(BasicSpeechScene, TypedCharactersReachTheInputOnlyWhileEntering)
{
    PlayingSave playing(true);
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"? Who?", "- who", "* ok"});
    typeText(scene, "x");
    ASSERT_TRUE(reach(scene, State::Entering));
    typeText(scene, "ZadX");
    scene.update(0.f);
    EXPECT_EQ(scene.entryText.getString().toAnsiString(), ">  ZadX_");
    keys.press(sf::Keyboard::Z);   // held keys do not end the input
    scene.update(frame);
    EXPECT_EQ(scene.state, State::Entering);
    typeText(scene, "\r");
    EXPECT_EQ(playing.save().getText("who"), "ZadX");
}

// X speeds up the prompt; still held (its auto-repeat sending presses and
// characters) when the input line appears, it must type nothing.
TEST(BasicSpeechScene, AKeyHeldAsTheInputAppearsTypesNothing)
{
    PlayingSave playing(true);
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"? Who?", "- who"});
    keys.press(sf::Keyboard::X);
    ASSERT_TRUE(reach(scene, State::Entering));
    scene.update(frame);
    struct Typed {
        sf::Keyboard::Key key;
        bool release;          // let go after the character
        std::uint32_t code;
    };
    const Typed typed[] = {
        {sf::Keyboard::X, false, 'x'},   // the held X repeats
        {sf::Keyboard::X, false, 'x'},
        {sf::Keyboard::A, false, 'a'},   // a new key while X is still down
        {sf::Keyboard::X, true, 'x'},    // X repeats once more, then is let go
        {sf::Keyboard::X, false, 'x'},   // pressed anew
        {sf::Keyboard::X, true, 'x'},    // and held: its repeats type on
    };
    for (const Typed& t : typed) {
        keys.press(t.key);
        scene.onTextEntered(t.code);
        if (t.release)
            keys.release(t.key);
    }
    EXPECT_EQ(scene.input, "axx");
}

// A tap whose press and release both come between two frames moves a text on
// once all its letters are shown (even before the step that ends it); a tap
// made while letters were still coming does not.
TEST(BasicSpeechScene, ATapOfConfirmBetweenTwoFramesMovesAShownTextOn)
{
    struct Case {
        sf::Keyboard::Key key;
        const char* tappedAt;   // what the text shows at the tap; null: once it stands complete
        bool movesOn;
    };
    const Case cases[] = {
        {sf::Keyboard::Z, nullptr, true},
        {sf::Keyboard::Enter, nullptr, true},
        {sf::Keyboard::Z, "abc", true},
        {sf::Keyboard::Enter, "abc", true},
        {sf::Keyboard::Z, "a", false},
        {sf::Keyboard::Enter, "ab", false},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.key) + " at " + (c.tappedAt ? c.tappedAt : "complete");
        TempGameDir dir;
        FakeKeyboard keys;
        SpeechBoxScene scene(Lines{"* abc", "* d"});
        if (c.tappedAt) {
            ASSERT_TRUE(updateUntil(scene, [&] { return scene.mainText.getString() == c.tappedAt; })) << label;
            ASSERT_EQ(scene.state, State::TypingText) << label;
        } else {
            ASSERT_TRUE(reach(scene, State::TextShown)) << label;
            for (int i = 0; i < 5; ++i)
                scene.update(frame);   // the text stands complete a while
        }
        keys.press(c.key);
        keys.release(c.key);
        EXPECT_EQ(updateUntil(scene, [&] { return scene.mainText.getString() == "d"; }, frame, 20), c.movesOn)
            << label;
    }
}

// Ten short pages, ten taps, each once its page stands complete: every tap
// shows the next page, none is lost and none counts twice.
TEST(BasicSpeechScene, EveryTapShowsTheNextPage)
{
    TempGameDir dir;
    FakeKeyboard keys;
    Lines lines;
    for (int page = 1; page <= 10; ++page)
        lines.push_back("* " + std::to_string(page));
    SpeechBoxScene scene(lines);
    for (int page = 1; page <= 10; ++page) {
        ASSERT_TRUE(reach(scene, State::TextShown)) << page;
        for (int i = 0; i < 20; ++i)
            scene.update(frame);
        EXPECT_EQ(scene.mainText.getString().toAnsiString(), std::to_string(page));
        keys.press(sf::Keyboard::Z);
        keys.release(sf::Keyboard::Z);
        scene.update(frame);
        EXPECT_NE(scene.state, State::TextShown) << "the tap at page " << page << " was lost";
    }
    ASSERT_TRUE(updateUntil(scene, [&] { return scene.finished; }));
}

sf::Event textEvent(std::uint32_t code)
{
    sf::Event event;
    event.type = sf::Event::TextEntered;
    event.text.unicode = code;
    return event;
}

// The window hands over a key's press, then its character. The Z that moves
// the last text on (a tap, or a hold whose repeats go on) types nothing into
// the input line that opens after it; a press made once the line is shown
// types as usual.
TEST(BasicSpeechScene, TheZThatLeadsToAnInputLineTypesNothingIntoIt)
{
    for (const bool held : {false, true}) {
        PlayingSave playing(true);
        FakeKeyboard keys(true);
        auto owned = std::make_unique<SpeechBoxScene>(Lines{"* one", "* two", "? Name?", "- pet"});
        SpeechBoxScene* const scene = owned.get();
        HeadlessGame headless(std::move(owned));
        Game& game = headless.game;
        const std::vector<sf::Event> tap{keyEvent(sf::Keyboard::Z), textEvent('z'),
                                         keyEvent(sf::Keyboard::Z, sf::Event::KeyReleased)};
        const std::vector<sf::Event> repeat{keyEvent(sf::Keyboard::Z), textEvent('z')};
        // Frames until the state is reached; a held Z repeats in each of them.
        const auto runUntil = [&](State state) {
            for (int i = 0; i < 500 && scene->state != state; ++i)
                game.frame(held && i % 2 ? repeat : std::vector<sf::Event>{}, frame);
            return scene->state == state;
        };
        if (held)
            keys.press(sf::Keyboard::Z);
        for (int page = 0; page < 2; ++page) {
            ASSERT_TRUE(runUntil(State::TextShown)) << held;
            game.frame(held ? repeat : tap, frame);
        }
        ASSERT_TRUE(runUntil(State::Entering)) << held;
        for (int i = 0; i < 4; ++i)
            game.frame(held ? repeat : std::vector<sf::Event>{}, frame);
        EXPECT_EQ(scene->input, "") << (held ? "the held Z's repeats typed" : "the tap that moved on typed");
        if (held) {
            keys.release(sf::Keyboard::Z);
            game.frame({keyEvent(sf::Keyboard::Z, sf::Event::KeyReleased)}, frame);
        }
        game.frame(tap, frame);
        EXPECT_EQ(scene->input, "z") << "a press made once the line is shown types";
    }
}

// The jackdaw's name with letters of the game's font: typed, stored as UTF-8,
// written to the save and read back, and shown whole where the dialogue names
// it ("Ciocănel", with the breve the game's font draws). A letter the font lacks
// (ş, the s with a cedilla) is refused, and the hint says so.
TEST(BasicSpeechScene, ANameWithLettersTheFontDrawsIsKeptAndShownAsTyped)
{
    TempGameDir dir;
    ensureGameFont();
    FakeKeyboard keys;
    setCurrentSave(std::make_unique<SaveGame>("Ana", false));
    {
        SpeechBoxScene scene(Lines{"? Name?", "- jackdaw_name"});
        ASSERT_TRUE(reach(scene, State::Entering));
        const std::u32string typed = U"Cioc\u015f\u0103nel";
        for (const char32_t code : typed) {
            Keyboard::noteEvent(keyEvent(sf::Keyboard::Unknown));
            scene.onTextEntered(static_cast<std::uint32_t>(code));
            if (code == U'\u015f') {
                scene.update(0.f);
                EXPECT_EQ(scene.hintText.getString().toAnsiString(), "(that letter cannot be used here)");
            }
        }
        scene.update(0.f);
        EXPECT_EQ(scene.entryText.getString(), sf::String(L">  Cioc\u0103nel_"));
        typeText(scene, "\r");
    }
    currentSave->write();
    setCurrentSave(std::make_unique<SaveGame>("Ana", true));
    EXPECT_EQ(currentSave->getText("jackdaw_name"), "Cioc\xc4\x83nel");

    SpeechBoxScene scene(Lines{"* $jackdaw_name  looks."});
    const sf::String whole(L"Cioc\u0103nel looks.");
    ASSERT_TRUE(updateUntil(scene, [&] {
        const sf::String shown = scene.mainText.getString();
        EXPECT_EQ(whole.substring(0, shown.getSize()), shown) << "revealed letter by letter";
        return scene.state == State::TextShown;
    }));
    EXPECT_EQ(scene.mainText.getString(), whole);
    clearCurrentSave();
}

// The page marker tells that Z goes on: it shows once a text stands complete,
// after its last letter and inside the box, bobs by one dot while it waits, and
// goes with the page. Prompts and choices have none: Z does not simply go on there.
TEST(BasicSpeechScene, ThePageMarkerShowsWhileACompleteTextWaitsForZ)
{
    TempGameDir dir;
    ensureGameFont();
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"* ab", "> q", "  2 0 0", "  a", "  b"});
    for (int i = 0; i < 500 && scene.state != State::TextShown; ++i) {
        scene.update(frame);
        const bool whole = scene.mainText.getString() == "ab";
        EXPECT_EQ(scene.pageMarkerShown(), whole) << "shown with the last letter, not before";
    }
    ASSERT_EQ(scene.state, State::TextShown);
    const sf::FloatRect text = scene.mainText.getGlobalBounds();
    std::set<float> tops;
    for (int i = 0; i < 20; ++i) {
        scene.update(0.1f);
        ASSERT_TRUE(scene.pageMarkerShown()) << "it waits as long as the text";
        const sf::FloatRect marker = scene.pageMarker.bounds();
        EXPECT_GE(marker.left, text.left + text.width) << "after the last letter";
        EXPECT_LE(marker.left + marker.width, scene.rightEdge());
        EXPECT_LT(marker.top, text.top + text.height) << "on the text's line";
        tops.insert(marker.top);
    }
    ASSERT_EQ(tops.size(), 2u) << "it bobs between two places";
    EXPECT_EQ(*tops.rbegin() - *tops.begin(), ControlHint::dot);

    keys.press(sf::Keyboard::Z);
    scene.update(frame);
    keys.release(sf::Keyboard::Z);
    EXPECT_FALSE(scene.pageMarkerShown()) << "the tap moves the page on";
    ASSERT_TRUE(updateUntil(scene, [&] { return scene.state == State::Choosing; }));
    EXPECT_FALSE(scene.pageMarkerShown());
}

// A long text fitted to the box's edge still has its marker inside the box.
TEST(BasicSpeechScene, ThePageMarkerOfAFullLineStaysInside)
{
    TempGameDir dir;
    ensureGameFont();
    FakeKeyboard keys;
    SpeechBoxScene scene(Lines{"* " + std::string(60, 'W')});
    ASSERT_TRUE(reach(scene, State::TextShown));
    scene.update(frame);
    const sf::FloatRect marker = scene.pageMarker.bounds();
    EXPECT_LE(marker.left + marker.width, scene.rightEdge());
    EXPECT_GE(marker.top, scene.mainText.getPosition().y);
}

// At a fresh choice nothing is selected and Z takes nothing, as the game has it:
// the arrows beside the choices show that Left or Right picks one, until one does.
TEST(BasicSpeechScene, ArrowsShowBesideTheChoicesUntilOneIsSelected)
{
    TempGameDir dir;
    ensureGameFont();
    FakeKeyboard keys;
    SpeechBoxScene box(Lines{"> q", "  3 0 0 0", "  yes", "  no", "  maybe"});
    ASSERT_TRUE(reach(box, State::Choosing));
    box.update(frame);
    ASSERT_TRUE(box.choiceArrowsShown());
    const sf::FloatRect first = box.choiceTexts.front().getGlobalBounds();
    const sf::FloatRect last = box.choiceTexts.back().getGlobalBounds();
    for (int i = 0; i < 10; ++i) {
        box.update(0.1f);
        const sf::FloatRect left = box.choiceArrowLeft.bounds(), right = box.choiceArrowRight.bounds();
        EXPECT_LT(left.left + left.width, first.left) << "the left arrow stands before the first choice";
        EXPECT_GT(right.left, last.left + last.width) << "the right arrow after the last";
        EXPECT_LT(left.top, first.top + first.height);
        EXPECT_GT(left.top + left.height, first.top) << "on the choices' row";
    }

    keys.press(sf::Keyboard::Z);
    box.update(frame);
    keys.release(sf::Keyboard::Z);
    EXPECT_EQ(box.state, State::Choosing) << "Z takes no answer while none is selected";
    EXPECT_TRUE(box.choiceArrowsShown());

    keys.press(sf::Keyboard::Right);
    box.update(frame);
    keys.release(sf::Keyboard::Right);
    EXPECT_EQ(box.selectedChoice, 2);
    EXPECT_FALSE(box.choiceArrowsShown()) << "the highlight shows the choice now";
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
