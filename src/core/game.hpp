#pragma once
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Config.hpp>
#include <functional>
#include <memory>
#include <vector>

namespace sf { class RenderWindow; }
class Scene;

// Owns the window and every live scene and runs the frame loop. Scenes never
// change the stack themselves: they set their own `finished` / `nextScene` or
// the requests below, and the Game applies them at one point at the end of a frame.
class Game final : public sf::Drawable {
public:
    // Opens the 800 x 600 game window.
    Game();
    // A Game without a window, for tests: events and frame times come from the
    // caller through frame(); nothing is drawn on screen.
    struct Headless {};
    explicit Game(Headless, sf::Vector2u windowSize = {800, 600});
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game() override;

    // Places the first scene and runs the loop until the window closes.
    void run(std::unique_ptr<Scene> firstScene);

    // The parts of run() a test drives by hand: start() places the first scene,
    // frame() is one pass of the loop with the given events and frame time.
    // frame() returns false once the game has ended.
    void start(std::unique_ptr<Scene> firstScene);
    bool frame(const std::vector<sf::Event>& events, float dt);
    // One pass as run() makes it: the events are handled first, then the clock
    // (microseconds) is read, so time spent in a key handler belongs to this
    // frame. The first reading is measured from startClock.
    using Clock = std::function<sf::Int64()>;
    bool frame(const std::vector<sf::Event>& events, const Clock& clock);
    void startClock(sf::Int64 microseconds) { lastReading = microseconds; }

    // Frame time in seconds from a measured time in microseconds: a lone frame
    // longer than 0.05 s (one that loaded a room, say) advances nothing. When
    // the frame before was slow too, the machine itself is slow (or busy): the
    // game then goes on by 0.05 s a frame instead of standing still for good.
    static float frameSeconds(sf::Int64 microseconds, bool lastFrameSlow = false);

    // Draws the stack scenes that belong in a save's thumbnail, with `states` as given.
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    bool isOpen() const;
    sf::Vector2u windowSize() const;
    // Scenes that stand still after losing the focus: true once three frames have run.
    bool standingStill() const { return lostFocusCountdown == 1; }

    const std::vector<std::unique_ptr<Scene>>& stack() const { return sceneStack; }
    const std::vector<std::unique_ptr<Scene>>& overlayList() const { return overlays; }

    // Requests from the scenes, applied at the end of the current frame.
    bool removeTop = false;
    std::unique_ptr<Scene> pendingScene;   // placed (and then owned by the stack) at the end of the frame
    bool updateAll = false;
    bool removeAll = false;

private:
    void dispatch(const sf::Event& event);
    // M, anywhere but in a name being typed: sound off or on, with a short note.
    void toggleSound();
    // The rest of a pass after its events: focus countdown, updates, requests, drawing.
    bool advance(float dt);
    void updateScenes(float dt);
    void applyRequests();
    void place(std::unique_ptr<Scene> scene);
    void drawFrame();

    std::unique_ptr<sf::RenderWindow> window;
    sf::Vector2u headlessSize;
    bool headlessOpen = false;
    std::vector<std::unique_ptr<Scene>> sceneStack;
    std::vector<std::unique_ptr<Scene>> overlays;
    int lostFocusCountdown = 0;
    sf::Int64 lastReading = 0;
    bool lastFrameSlow = false;   // the last measured frame was longer than 0.05 s
};

// The running Game; set when run() or start() begins and never cleared.
extern Game* theGame;
