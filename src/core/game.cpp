/*
 * Runs the game: each pass hands the collected events to dispatch(), then advance() updates the
 * scenes, applies their requests, ends the game when the stack is empty, and draws. run() drives
 * these passes from a real window and clock. A headless Game is driven by tests through start()
 * and frame(). Stack scenes are drawn from the topmost one that covers the window, and overlays
 * are always drawn above them.
 */
#include "core/game.hpp"

#include "scene/mute_note_scene.hpp"
#include "audio/sound_board.hpp"
#include "base/asset_files.hpp"
#include "core/game_state_lock.hpp"
#include "base/keyboard.hpp"
#include "scene/scene.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>

Game* theGame = nullptr;

Game::Game()
    : window(std::make_unique<sf::RenderWindow>(sf::VideoMode(800, 600, 32), "Quorvin Pendulator v0.2"))
{
    // Presses noted for an earlier window must not count as held keys in this one.
    Keyboard::forgetHeldKeys();
    // The clock at ten in the task bar; without its picture the window keeps the system's icon.
    sf::Image icon;
    if (AssetFiles::loadImage(icon, "Files/global/icon_64.png"))
        window->setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    // A release the window system contradicts is half of an auto-repeat.
    Keyboard::setReleaseCheck([](sf::Keyboard::Key key) { return sf::Keyboard::isKeyPressed(key); });
}

// No window is created: isOpen() and windowSize() answer from headlessOpen and headlessSize, and
// drawFrame() draws nothing.
Game::Game(Headless, sf::Vector2u windowSize) : headlessSize(windowSize), headlessOpen(true)
{
    // A new window has heard no key press yet.
    Keyboard::forgetHeldKeys();
}

Game::~Game()
{
    // Scenes go before the window so that none outlives the context it drew with.
    sceneStack.clear();
    overlays.clear();
    pendingScene.reset();
    // Only the windowed constructor installs the release check, so only a windowed Game removes
    // it.
    if (window)
        Keyboard::setReleaseCheck({});
    // Nothing may reach a game that is gone (a save's thumbnail draws theGame).
    if (theGame == this)
        theGame = nullptr;
}

float Game::frameSeconds(sf::Int64 microseconds, bool lastFrameSlow)
{
    constexpr float slowest = 0.05f;
    const float dt = static_cast<float>(microseconds) / 1000000.f;
    // Example: 30000 µs gives 0.03 s; 80000 µs gives 0 after a fast frame and 0.05 after a slow
    // one.
    if (dt <= slowest)
        return dt;
    return lastFrameSlow ? slowest : 0.f;
}

bool Game::isOpen() const
{
    return window ? window->isOpen() : headlessOpen;
}

sf::Vector2u Game::windowSize() const
{
    return window ? window->getSize() : headlessSize;
}

void Game::start(std::unique_ptr<Scene> firstScene)
{
    theGame = this;
    sceneStack.push_back(std::move(firstScene));
    // Unlike place(), the first scene is entered without an onResize call.
    sceneStack.back()->onEnter();
}

void Game::run(std::unique_ptr<Scene> firstScene)
{
    start(std::move(firstScene));
    sf::Clock clock;
    const Clock reading = [&clock] { return clock.getElapsedTime().asMicroseconds(); };
    startClock(reading());
    std::vector<sf::Event> events;
    while (isOpen()) {
        events.clear();
        sf::Event event;
        // Standing still without the focus: sleep until the window has something to say.
        if (standingStill() && window->waitEvent(event))
            events.push_back(event);
        while (window->pollEvent(event))
            events.push_back(event);
        // Taken only after the events are gathered, so waiting for input never holds it. It is
        // released at the end of each iteration.
        GameStateLock::GameFrame frameLock;
        frame(events, reading);
    }
}

bool Game::frame(const std::vector<sf::Event>& events, float dt)
{
    for (const sf::Event& event : events)
        dispatch(event);
    return advance(dt);
}

bool Game::frame(const std::vector<sf::Event>& events, const Clock& clock)
{
    for (const sf::Event& event : events)
        dispatch(event);
    const sf::Int64 now = clock();
    // dt uses the previous frame's slowness before lastFrameSlow is updated: gaps of 80000 then
    // 70000 µs give 0 and then 0.05.
    const float dt = frameSeconds(now - lastReading, lastFrameSlow);
    lastFrameSlow = now - lastReading > 50000;
    lastReading = now;
    return advance(dt);
}

bool Game::advance(float dt)
{
    // A lost focus sets 4. The next three passes run in full and step it down to 1; after that a
    // pass only reports whether the window is open, until GainedFocus sets it to 0.
    if (lostFocusCountdown == 1)
        return isOpen();
    if (lostFocusCountdown >= 2)
        --lostFocusCountdown;

    updateScenes(dt);
    SoundBoard::update();
    applyRequests();
    // A stack emptied by the requests ends the game: nothing is drawn and false is returned.
    if (sceneStack.empty()) {
        if (window)
            window->close();
        headlessOpen = false;
        return false;
    }
    drawFrame();
    return isOpen();
}

void Game::dispatch(const sf::Event& event)
{
    Keyboard::noteEvent(event);
    // A resize reaches every scene, covered or not, and every overlay; keys, text and clicks reach
    // only the top stack scene.
    if (event.type == sf::Event::Resized) {
        for (auto& scene : sceneStack)
            scene->onResize(event.size.width, event.size.height);
        for (auto& scene : overlays)
            scene->onResize(event.size.width, event.size.height);
        return;
    }
    if (event.type == sf::Event::Closed) {
        if (window)
            window->close();
        headlessOpen = false;
        return;
    }
    if (event.type == sf::Event::GainedFocus) {
        lostFocusCountdown = 0;
        return;
    }
    if (sceneStack.empty())
        return;
    Scene& top = *sceneStack.back();
    switch (event.type) {
    case sf::Event::KeyPressed:
        // The top scene still receives the M press after the toggle.
        if (event.key.code == sf::Keyboard::M && !top.takesTypedText())
            toggleSound();
        top.onKeyPressed(event.key.code);
        break;
    case sf::Event::TextEntered:
        top.onTextEntered(event.text.unicode);
        break;
    case sf::Event::MouseButtonPressed:
        top.onMouseButtonPressed(event.mouseButton.button, event.mouseButton.x, event.mouseButton.y);
        break;
    case sf::Event::LostFocus:
        top.onFocusLost();
        lostFocusCountdown = 4;
        break;
    default:
        break;
    }
}

void Game::toggleSound()
{
    SoundBoard::toggleMute();
    place(std::make_unique<MuteNoteScene>(SoundBoard::muted()));
}

void Game::updateScenes(float dt)
{
    // updateAll lasts one frame; otherwise only the top stack scene updates, while overlays update
    // every frame.
    if (updateAll) {
        updateAll = false;
        // Index from the top: an update may not change the stack, but stay safe if one does.
        for (std::size_t i = sceneStack.size(); i-- > 0;)
            sceneStack[i]->update(dt);
    } else if (!sceneStack.empty()) {
        sceneStack.back()->update(dt);
    }
    for (std::size_t i = 0; i < overlays.size(); ++i)
        overlays[i]->update(dt);
}

void Game::applyRequests()
{
    // Each request is read once, before anything is removed, then applied.
    std::unique_ptr<Scene> next = sceneStack.empty() ? nullptr : std::move(sceneStack.back()->nextScene);
    std::unique_ptr<Scene> pending = std::move(pendingScene);

    if (removeAll) {
        removeAll = false;
        removeTop = false;
        while (!sceneStack.empty())
            sceneStack.pop_back();
        while (!overlays.empty())
            overlays.pop_back();
    } else {
        // At most one stack scene leaves per frame, and the scene it uncovers gets onReturn().
        if (!sceneStack.empty() && (sceneStack.back()->finished || removeTop)) {
            sceneStack.pop_back();
            if (!sceneStack.empty())
                sceneStack.back()->onReturn();
        }
        removeTop = false;
        for (std::size_t i = 0; i < overlays.size();) {
            if (overlays[i]->finished)
                overlays.erase(overlays.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }

    // Placement follows removal, so a finished scene's nextScene takes its place. next goes in
    // before pending. After removeAll, these two become the whole game.
    if (next)
        place(std::move(next));
    if (pending)
        place(std::move(pending));
}

void Game::place(std::unique_ptr<Scene> scene)
{
    // The reference is taken before the pointer moves into a vector.
    Scene& placed = *scene;
    if (placed.isOverlay)
        overlays.push_back(std::move(scene));
    else
        sceneStack.push_back(std::move(scene));
    // onResize runs before onEnter, so an entering scene already knows the window size.
    const sf::Vector2u size = windowSize();
    placed.onResize(size.x, size.y);
    placed.onEnter();
}

void Game::drawFrame()
{
    if (!window)
        return;
    // A scene that hides the whole window hides the clear and the scenes beneath it too.
    std::size_t first = sceneStack.size();
    while (first > 0 && !sceneStack[first - 1]->coversWindow(*window))
        --first;
    if (first == 0)
        window->clear(sf::Color(0, 0, 0, 255));
    else
        --first;
    for (std::size_t i = first; i < sceneStack.size(); ++i)
        window->draw(*sceneStack[i], sf::RenderStates(sceneStack[i]->transform));
    for (const auto& scene : overlays)
        window->draw(*scene, sf::RenderStates(scene->transform));
    window->display();
}

void Game::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    // Overlays are left out, and each scene gets the caller's states rather than its own
    // transform.
    for (const auto& scene : sceneStack)
        if (scene->inThumbnail)
            target.draw(*scene, states);
}
