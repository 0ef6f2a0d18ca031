#include "base/keyboard.hpp"

#include <array>
#include <bitset>

namespace {

struct KeyboardState {
    Keyboard::Source source;
    bool sourceFollowsEvents = false;
    std::bitset<sf::Keyboard::KeyCount> held;
    std::bitset<sf::Keyboard::KeyCount> repeated;
    std::array<Keyboard::PressNumber, sf::Keyboard::KeyCount> pressNumber{};
    Keyboard::PressNumber presses = 0;
    Keyboard::PressNumber latestEvent = 0;
};

Keyboard::Source& releaseCheck()
{
    static Keyboard::Source stillDown;
    return stillDown;
}

KeyboardState& state()
{
    static KeyboardState current;
    return current;
}

bool known(sf::Keyboard::Key key)
{
    return key >= 0 && key < sf::Keyboard::KeyCount;
}

std::size_t indexOf(sf::Keyboard::Key key)
{
    return static_cast<std::size_t>(key);
}

} // namespace

bool Keyboard::isKeyPressed(sf::Keyboard::Key key)
{
    KeyboardState& keyboard = state();
    if (keyboard.source && !keyboard.sourceFollowsEvents)
        return keyboard.source(key);
    if (!known(key) || !keyboard.held.test(indexOf(key)))
        return false;
    return !keyboard.source || keyboard.source(key);
}

void Keyboard::setSource(Source newSource, bool followsEvents)
{
    KeyboardState& keyboard = state();
    keyboard = KeyboardState{};
    keyboard.source = std::move(newSource);
    keyboard.sourceFollowsEvents = followsEvents;
}

void Keyboard::setReleaseCheck(Source stillDown)
{
    releaseCheck() = std::move(stillDown);
}

void Keyboard::noteEvent(const sf::Event& event)
{
    KeyboardState& keyboard = state();
    switch (event.type) {
    case sf::Event::KeyPressed: {
        if (!known(event.key.code)) {
            // A key the game has no code for (a letter of another layout): with
            // nothing to tell its repeats by, each of its presses is fresh.
            keyboard.latestEvent = ++keyboard.presses;
            break;
        }
        const std::size_t key = indexOf(event.key.code);
        const bool repeat = keyboard.held.test(key);
        keyboard.repeated.set(key, repeat);
        if (!repeat) {
            keyboard.held.set(key);
            keyboard.pressNumber[key] = ++keyboard.presses;
        }
        keyboard.latestEvent = keyboard.pressNumber[key];
        break;
    }
    case sf::Event::KeyReleased: {
        if (!known(event.key.code))
            break;
        const std::size_t key = indexOf(event.key.code);
        // The release half of an auto-repeat whose press is still on its way:
        // the key is down, and the press that follows is a repeat of this hold.
        // (A player who lets go and presses again within one frame loses that
        // second press; no hand is that quick.)
        if (keyboard.held.test(key) && releaseCheck() && releaseCheck()(event.key.code))
            break;
        keyboard.held.reset(key);
        keyboard.repeated.reset(key);
        break;
    }
    case sf::Event::LostFocus:
        // A window without the focus hears no releases: nothing stays held.
        forgetHeldKeys();
        break;
    default:
        break;
    }
}

void Keyboard::forgetHeldKeys()
{
    state().held.reset();
    state().repeated.reset();
}

Keyboard::PressNumber Keyboard::pressesSoFar()
{
    return state().presses;
}

Keyboard::PressNumber Keyboard::lastPress(sf::Keyboard::Key key)
{
    return known(key) ? state().pressNumber[indexOf(key)] : 0;
}

bool Keyboard::isRepeat(sf::Keyboard::Key key)
{
    return known(key) && state().repeated.test(indexOf(key));
}

Keyboard::PressNumber Keyboard::latestKeyEvent()
{
    return state().latestEvent;
}

bool Keyboard::pressedSince(sf::Keyboard::Key key, PressNumber stamp)
{
    const PressNumber number = lastPress(key);
    return number == 0 || number > stamp;
}
