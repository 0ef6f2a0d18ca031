/*
 * Checks that Keyboard::isKeyPressed reports a key as held only while it is physically down
 * (FakeKeyboard) and the game has noted its press event, with no release event or LostFocus since.
 * A FakeKeyboard built with true applies this rule; one built without the flag reports its pressed
 * keys at once.
 */
#include "core/keyboard.hpp"

#include "support/test_environment.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Keyboard, AKeyCountsAsHeldFromItsPressEventToItsReleaseOrALossOfFocus)
{
    FakeKeyboard keys(true);
    keys.press(sf::Keyboard::Z);
    keys.press(sf::Keyboard::Left);
    EXPECT_FALSE(Keyboard::isKeyPressed(sf::Keyboard::Z)) << "down, but the game has not seen the press";

    Keyboard::noteEvent(keyEvent(sf::Keyboard::Z));
    Keyboard::noteEvent(keyEvent(sf::Keyboard::Left));
    // A noted press of Unknown never counts as held.
    Keyboard::noteEvent(keyEvent(sf::Keyboard::Unknown));
    EXPECT_TRUE(Keyboard::isKeyPressed(sf::Keyboard::Z));
    EXPECT_TRUE(Keyboard::isKeyPressed(sf::Keyboard::Left));
    EXPECT_FALSE(Keyboard::isKeyPressed(sf::Keyboard::Unknown));

    keys.release(sf::Keyboard::Left);
    EXPECT_FALSE(Keyboard::isKeyPressed(sf::Keyboard::Left)) << "up before its release event arrives";
    keys.press(sf::Keyboard::Left);
    // The release event clears Left even though the key is physically down again, because that new
    // press came without an event.
    Keyboard::noteEvent(keyEvent(sf::Keyboard::Left, sf::Event::KeyReleased));
    EXPECT_FALSE(Keyboard::isKeyPressed(sf::Keyboard::Left)) << "released, and pressed again without an event";

    // LostFocus drops every held key, including Z, which is still physically down.
    Keyboard::noteEvent(keyEvent(sf::Keyboard::Unknown, sf::Event::LostFocus));
    EXPECT_FALSE(Keyboard::isKeyPressed(sf::Keyboard::Z)) << "a window without focus hears no releases";
}

TEST(Keyboard, TestsHoldingKeysDirectlyAreNotHeldBack)
{
    FakeKeyboard keys;
    keys.press(sf::Keyboard::X);
    EXPECT_TRUE(Keyboard::isKeyPressed(sf::Keyboard::X));
    EXPECT_FALSE(Keyboard::isKeyPressed(sf::Keyboard::Z));
}

} // namespace
