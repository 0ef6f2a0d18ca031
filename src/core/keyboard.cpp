/*
 * Decides whether a key counts as held by combining a key source (the real keyboard or a fake one)
 * with a record of press events. noteEvent() sets or clears a key's bit in that record, and
 * isKeyPressed() requires both the source and the record. The shared state lives in one
 * function-local static, built on first use.
 */
#include "core/keyboard.hpp"

#include <bitset>

namespace {

struct KeyboardState {
    Keyboard::Source source;
    bool sourceFollowsEvents = false;
    std::bitset<sf::Keyboard::KeyCount> pressEventSeen;
};

KeyboardState& state()
{
    static KeyboardState current;
    return current;
}

bool known(sf::Keyboard::Key key)
{
    return key >= 0 && key < sf::Keyboard::KeyCount;
}

} // namespace

bool Keyboard::isKeyPressed(sf::Keyboard::Key key)
{
    KeyboardState& keyboard = state();
    // A fake source that does not follow events answers directly, with no press needed.
    if (keyboard.source && !keyboard.sourceFollowsEvents)
        return keyboard.source(key);
    const bool down = keyboard.source ? keyboard.source(key) : sf::Keyboard::isKeyPressed(key);
    // known() keeps Unknown and other out-of-range codes from indexing the bitset; such keys never
    // count as held.
    return down && known(key) && keyboard.pressEventSeen.test(static_cast<std::size_t>(key));
}

void Keyboard::setSource(Source newSource, bool followsEvents)
{
    KeyboardState& keyboard = state();
    keyboard.source = std::move(newSource);
    keyboard.sourceFollowsEvents = followsEvents;
    // Presses noted under the old source must not carry over to the new one.
    keyboard.pressEventSeen.reset();
}

void Keyboard::noteEvent(const sf::Event& event)
{
    KeyboardState& keyboard = state();
    switch (event.type) {
    case sf::Event::KeyPressed:
        if (known(event.key.code))
            keyboard.pressEventSeen.set(static_cast<std::size_t>(event.key.code));
        break;
    case sf::Event::KeyReleased:
        if (known(event.key.code))
            keyboard.pressEventSeen.reset(static_cast<std::size_t>(event.key.code));
        break;
    case sf::Event::LostFocus:
        // A lost focus may swallow releases, so every noted press is forgotten.
        keyboard.pressEventSeen.reset();
        break;
    default:
        break;
    }
}
