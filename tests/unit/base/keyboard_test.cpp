/*
 * Tests the process-wide Keyboard state that noteEvent builds: which keys are held, the press
 * number each fresh press gets and keeps through auto-repeats, and the release check that can make
 * a release event be ignored. It also tests the FakeKeyboard helper in both of its modes. Because
 * the source and release check are static, the fixture clears them before and after each test.
 */
#include "base/keyboard.hpp"

#include "support/test_environment.hpp"

#include <gtest/gtest.h>

namespace {

using Key = sf::Keyboard::Key;

sf::Event lostFocus()
{
    sf::Event event;
    event.type = sf::Event::LostFocus;
    return event;
}

// The event-driven keyboard, forgotten before and after each test.
class EventKeyboard : public ::testing::Test {
protected:
    void SetUp() override { forget(); }
    void TearDown() override { forget(); }
    // Empty functions clear both hooks, so a check or source set in one test does not reach the
    // next.
    static void forget()
    {
        Keyboard::setSource({});
        Keyboard::setReleaseCheck({});
    }
};

// Nothing asks the window system: under the virtual display no key is down,
// yet a key whose press event arrived is held until its release or a focus loss.
TEST_F(EventKeyboard, HeldKeysComeFromThePressAndReleaseEventsAlone)
{
    EXPECT_FALSE(Keyboard::isKeyPressed(Key::Z));
    Keyboard::noteEvent(keyEvent(Key::Z));
    Keyboard::noteEvent(keyEvent(Key::Left));
    Keyboard::noteEvent(keyEvent(Key::Unknown));
    EXPECT_TRUE(Keyboard::isKeyPressed(Key::Z));
    EXPECT_TRUE(Keyboard::isKeyPressed(Key::Left));
    EXPECT_FALSE(Keyboard::isKeyPressed(Key::Unknown));
    EXPECT_FALSE(Keyboard::isKeyPressed(Key::X));

    Keyboard::noteEvent(keyEvent(Key::Left, sf::Event::KeyReleased));
    EXPECT_FALSE(Keyboard::isKeyPressed(Key::Left));
    EXPECT_TRUE(Keyboard::isKeyPressed(Key::Z));

    // A focus loss drops every held key, because releases made while the window lacks focus never
    // arrive as events.
    Keyboard::noteEvent(lostFocus());
    EXPECT_FALSE(Keyboard::isKeyPressed(Key::Z)) << "a window without focus hears no releases";
}

TEST_F(EventKeyboard, RepeatsOfAHeldKeyKeepTheNumberOfItsPress)
{
    struct Step {
        sf::Event event;
        bool repeat;          // of Z, after the event
        Keyboard::PressNumber zPress;
        Keyboard::PressNumber latest;
    };
    // Only fresh presses take new numbers. Z takes 1 and its repeat keeps 1, then A takes 2. The
    // next repeat of Z makes 1 the latest again. The press after the release takes 3, and the
    // press after the focus loss takes 4, so four presses in all.
    const Step steps[] = {
        {keyEvent(Key::Z), false, 1, 1},
        {keyEvent(Key::Z), true, 1, 1},                        // auto-repeat
        {keyEvent(Key::A), true, 1, 2},                        // another key pressed while Z is held
        {keyEvent(Key::Z), true, 1, 1},                        // Z repeats again
        {keyEvent(Key::Z, sf::Event::KeyReleased), false, 1, 1},
        {keyEvent(Key::Z), false, 3, 3},                       // pressed anew
        {lostFocus(), false, 3, 3},
        {keyEvent(Key::Z), false, 4, 4},                       // after a focus loss a press is fresh
    };
    int i = 0;
    for (const Step& step : steps) {
        Keyboard::noteEvent(step.event);
        EXPECT_EQ(Keyboard::isRepeat(Key::Z), step.repeat) << i;
        EXPECT_EQ(Keyboard::lastPress(Key::Z), step.zPress) << i;
        EXPECT_EQ(Keyboard::latestKeyEvent(), step.latest) << i;
        ++i;
    }
    EXPECT_EQ(Keyboard::pressesSoFar(), 4u);
    // pressedSince holds only for a press numbered above the given one. Z's last press, 4, passes
    // against 3 but not against 4, and A's press 2 fails against 2. C, whose press was never
    // noted, passes.
    EXPECT_TRUE(Keyboard::pressedSince(Key::Z, 3));
    EXPECT_FALSE(Keyboard::pressedSince(Key::Z, 4));
    EXPECT_FALSE(Keyboard::pressedSince(Key::A, 2));
    EXPECT_TRUE(Keyboard::pressedSince(Key::C, 4)) << "a key handed over without its event counts as fresh";
}

// A busy machine can hand over an auto-repeat's release apart from its press.
// The window system still holding the key down tells such a release from a real one.
TEST_F(EventKeyboard, AReleaseOfAKeyTheWindowSystemHoldsDownEndsNoHold)
{
    bool zDown = true;
    // While zDown is true the check reports Z as still down, so the release event that follows is
    // ignored, and the hold, with its press number 1, goes on.
    Keyboard::setReleaseCheck([&zDown](Key key) { return key == Key::Z && zDown; });
    Keyboard::noteEvent(keyEvent(Key::Z));
    Keyboard::noteEvent(keyEvent(Key::Z, sf::Event::KeyReleased));
    EXPECT_TRUE(Keyboard::isKeyPressed(Key::Z));
    Keyboard::noteEvent(keyEvent(Key::Z));
    EXPECT_TRUE(Keyboard::isRepeat(Key::Z)) << "the press after it goes on with the hold";
    EXPECT_EQ(Keyboard::lastPress(Key::Z), 1u);

    zDown = false;
    Keyboard::noteEvent(keyEvent(Key::Z, sf::Event::KeyReleased));
    EXPECT_FALSE(Keyboard::isKeyPressed(Key::Z)) << "a key the window system lets go of is released";
    Keyboard::noteEvent(keyEvent(Key::Z));
    EXPECT_FALSE(Keyboard::isRepeat(Key::Z));
    EXPECT_EQ(Keyboard::lastPress(Key::Z), 2u);

    // Clearing the source leaves the release check in place, as the next release shows.
    Keyboard::setSource({});
    zDown = true;
    Keyboard::noteEvent(keyEvent(Key::Z));
    Keyboard::noteEvent(keyEvent(Key::Z, sf::Event::KeyReleased));
    EXPECT_TRUE(Keyboard::isKeyPressed(Key::Z)) << "the check outlives a change of source";
    Keyboard::setReleaseCheck({});
    Keyboard::noteEvent(keyEvent(Key::Z, sf::Event::KeyReleased));
    EXPECT_FALSE(Keyboard::isKeyPressed(Key::Z)) << "without a check every release counts";
}

TEST_F(EventKeyboard, KeysWithoutAKnownCodeAreEachAFreshPress)
{
    // Each Unknown press raises the latest press number, although Unknown is never reported as
    // held.
    Keyboard::noteEvent(keyEvent(Key::Unknown));
    const Keyboard::PressNumber first = Keyboard::latestKeyEvent();
    Keyboard::noteEvent(keyEvent(Key::Unknown));
    EXPECT_GT(Keyboard::latestKeyEvent(), first) << "a letter the game has no code for still types";
}

TEST(Keyboard, AFakeKeyboardFollowingEventsCountsAKeyOnceItsPressIsNoted)
{
    // Built with true, the fake keyboard's own press does not count until the matching event is
    // noted, while its release takes effect at once.
    FakeKeyboard keys(true);
    keys.press(Key::Z);
    EXPECT_FALSE(Keyboard::isKeyPressed(Key::Z)) << "down, but the game has not seen the press";
    Keyboard::noteEvent(keyEvent(Key::Z));
    EXPECT_TRUE(Keyboard::isKeyPressed(Key::Z));
    keys.release(Key::Z);
    EXPECT_FALSE(Keyboard::isKeyPressed(Key::Z)) << "up before its release event arrives";
}

TEST(Keyboard, AFakeKeyboardNotesItsPressesAsEvents)
{
    FakeKeyboard keys;
    keys.press(Key::X);
    EXPECT_TRUE(Keyboard::isKeyPressed(Key::X));
    EXPECT_FALSE(Keyboard::isKeyPressed(Key::Z));
    EXPECT_EQ(Keyboard::lastPress(Key::X), 1u);
    keys.press(Key::X);
    EXPECT_TRUE(Keyboard::isRepeat(Key::X));
    keys.releaseAll();
    EXPECT_FALSE(Keyboard::isKeyPressed(Key::X));
}

} // namespace
