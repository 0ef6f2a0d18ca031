#pragma once
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <cstdint>
#include <functional>

// The one place the game asks which keys are held (walking, dialogue), and
// what a key press event was. Held keys come from the events the game already
// receives: a key is held from its press event until its release event or a
// loss of focus. Nothing asks the window system per frame.
//
// Every fresh press (a press of a key that was not held) gets the next press
// number. The platform's auto-repeat sends further press events for a held
// key: those are repeats and keep the number of the press that began the hold.
// Scenes use the numbers to let a key act only when it was pressed after
// something appeared (a dialogue closed, a prompt or a choice was shown).
//
// On a busy machine the platform may hand over an auto-repeat's release and
// its repeated press in two separate batches of events. A release therefore
// ends a hold only when the window system agrees that the key is up: one
// question per release event, none per frame.
//
// Tests may swap in a fake source of held keys; an empty source restores the
// event-driven keyboard.
class Keyboard final {
public:
    using Source = std::function<bool(sf::Keyboard::Key)>;
    using PressNumber = std::uint64_t;

    static bool isKeyPressed(sf::Keyboard::Key key);
    // followsEvents: a fake source is also held back until its press event is
    // noted, as the event-driven keyboard always is. Setting a source forgets
    // every held key and press number.
    static void setSource(Source source, bool followsEvents = false);
    // Whether the window system still holds a key down, asked when its release
    // event arrives (the game window sets it; empty: every release counts).
    // Kept when the source changes.
    static void setReleaseCheck(Source stillDown);
    // Every event the game hands to its scenes passes through here first.
    static void noteEvent(const sf::Event& event);
    // No key counts as held any more (a new window has heard no press yet); press numbers go on.
    static void forgetHeldKeys();

    // The number of fresh presses noted so far: a stamp to compare press numbers with.
    static PressNumber pressesSoFar();
    // The number of the key's latest fresh press (kept after its release); 0 if none was noted.
    static PressNumber lastPress(sf::Keyboard::Key key);
    // Whether the key's latest press event was an auto-repeat of a held key.
    static bool isRepeat(sf::Keyboard::Key key);
    // The press number of the latest key press event of any key (a repeat
    // carries the number of its hold); 0 before the first one.
    static PressNumber latestKeyEvent();
    // Whether the press being handled for `key` began after `stamp` (a value of
    // pressesSoFar()). A key handed to a scene without its press event noted
    // (tests that call a scene directly) counts as a fresh press.
    static bool pressedSince(sf::Keyboard::Key key, PressNumber stamp);
};
