#pragma once
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <functional>

// The one place the game polls held keys (walking, dialogue). Tests swap the
// real keyboard for a fake one; an empty source restores the real keyboard.
//
// The real keyboard answers at once, while the press reaches the game later as
// an event. A key therefore counts as held only after the game has been handed
// its press (and until its release or a loss of focus): otherwise one press
// could close a dialogue by being held and then, as an event arriving in the
// next frame, talk to the same person again.
class Keyboard final {
public:
    using Source = std::function<bool(sf::Keyboard::Key)>;

    static bool isKeyPressed(sf::Keyboard::Key key);
    // followsEvents: a fake source is also held back until its press event is
    // noted, as the real keyboard always is.
    static void setSource(Source source, bool followsEvents = false);
    // Every event the game hands to its scenes passes through here first.
    static void noteEvent(const sf::Event& event);
};
