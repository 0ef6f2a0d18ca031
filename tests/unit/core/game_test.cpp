/*
 * Drives a headless Game one frame at a time, passing either a fixed dt or a clock that is read
 * after the frame's events. RecordingScene appends "name.call" entries to one log that the fixture
 * owns, so a test can compare the order of calls across several scenes as a single vector. Hooks
 * on update and key presses let a scene set its flags (finished, nextScene) or the game's flags
 * (pendingScene, removeTop, removeAll, updateAll) from inside a frame. The tests check where
 * scenes land on the stack and among overlays, which scenes get events, updates and resizes, focus
 * handling and frame timing.
 */
#include "core/game.hpp"
#include "scene/video_like_scene.hpp"
#include "support/test_environment.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A scene that writes down every call it gets, in one shared log.
class RecordingScene : public VideoLikeScene {
public:
    RecordingScene(std::string sceneName, std::vector<std::string>& sharedLog, bool overlay = false)
        : name(std::move(sceneName)), log(sharedLog)
    {
        isOverlay = overlay;
    }
    // The destructor logs too, so the shared log must outlive every scene it is given.
    ~RecordingScene() override { log.push_back(name + ".deleted"); }

    void draw(sf::RenderTarget&, sf::RenderStates) const override {}
    void update(float dt) override
    {
        lastDt = dt;
        log.push_back(name + ".update");
        if (onUpdate)
            onUpdate(*this);
    }
    void onEnter() override { log.push_back(name + ".enter"); }
    void onReturn() override { log.push_back(name + ".return"); }
    void onKeyPressed(sf::Keyboard::Key key) override
    {
        log.push_back(name + ".key" + std::to_string(static_cast<int>(key)));
        if (onKey)
            onKey(*this);
    }
    void onTextEntered(std::uint32_t code) override { log.push_back(name + ".text" + std::to_string(code)); }
    void onResize(unsigned w, unsigned h) override
    {
        // The base handler runs before the entry is logged.
        VideoLikeScene::onResize(w, h);
        log.push_back(name + ".resize" + std::to_string(w) + "x" + std::to_string(h));
    }
    void onFocusLost() override { log.push_back(name + ".focuslost"); }

    std::string name;
    std::vector<std::string>& log;
    // Starts at -1 because 0 is a real dt (a skipped slow frame), so -1 marks a scene that was
    // never updated.
    float lastDt = -1.f;
    // Called after the entry is logged, so a test can change scene or game flags from inside the
    // frame.
    std::function<void(RecordingScene&)> onUpdate;
    std::function<void(RecordingScene&)> onKey;
};

// Sets only the type, which is enough for Closed, LostFocus and GainedFocus.
sf::Event simpleEvent(sf::Event::EventType type)
{
    sf::Event e;
    e.type = type;
    return e;
}

sf::Event resizeEvent(unsigned w, unsigned h)
{
    sf::Event e;
    e.type = sf::Event::Resized;
    e.size = {w, h};
    return e;
}

class GameLoop : public ::testing::Test {
protected:
    // Declared before game, so it is destroyed after it and the scenes' destructors still have a
    // log to write to.
    std::vector<std::string> log;
    // A game without a window; its default size is 800x600, as the resize entries below show.
    Game game{Game::Headless{}};

    std::unique_ptr<RecordingScene> make(const std::string& name, bool overlay = false)
    {
        return std::make_unique<RecordingScene>(name, log, overlay);
    }
    bool has(const std::string& entry) const
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
};

// 50000 µs gives 0.05 s, the largest step. 60000 µs is over that, so a lone slow frame gives 0.
// After a slow frame, 80000 µs and even 3000000 µs are clamped to 0.05 s.
TEST(GameFrameTime, ALoneSlowFrameAdvancesNothingAndASlowMachineStillPlays)
{
    EXPECT_FLOAT_EQ(Game::frameSeconds(50000), 0.05f);
    EXPECT_FLOAT_EQ(Game::frameSeconds(60000), 0.f);
    EXPECT_FLOAT_EQ(Game::frameSeconds(16000), 0.016f);
    // After a slow frame, a fast one is taken as it is and a slow one advances by the slowest step.
    EXPECT_FLOAT_EQ(Game::frameSeconds(16000, true), 0.016f);
    EXPECT_FLOAT_EQ(Game::frameSeconds(80000, true), 0.05f);
    EXPECT_FLOAT_EQ(Game::frameSeconds(3000000, true), 0.05f);
}

// The first scene gets onEnter only. It gets no onResize.
TEST_F(GameLoop, FirstSceneEntersWithoutResize)
{
    game.start(make("a"));
    EXPECT_EQ(theGame, &game);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter"}));
}

// b is only requested during the pass, so X still reaches a. b is placed after all the events, and
// placing it resizes it to the window.
TEST_F(GameLoop, EventsOfOnePassGoToTheSceneOnTopAtItsStart)
{
    auto aOwned = make("a");
    RecordingScene* const a = aOwned.get();
    // One request for both keys, as a scene asks for one next scene at a time.
    a->onKey = [this](RecordingScene& self) {
        if (!self.nextScene)
            self.nextScene = make("b");
    };
    game.start(std::move(aOwned));
    game.frame({keyEvent(sf::Keyboard::Z), keyEvent(sf::Keyboard::X)}, 0.01f);
    EXPECT_TRUE(has("a.key" + std::to_string(sf::Keyboard::Z)));
    EXPECT_TRUE(has("a.key" + std::to_string(sf::Keyboard::X)));
    ASSERT_EQ(game.stack().size(), 2u);
    EXPECT_TRUE(has("b.resize800x600"));
    EXPECT_EQ(a->nextScene, nullptr);  // the request is consumed
}

// The first frame places b above a. After that only b updates, unless updateAll is set: then every
// stacked scene updates from the top down, and the flag is cleared after that one frame.
TEST_F(GameLoop, OnlyTheTopUpdatesUnlessUpdateAllIsSet)
{
    game.start(make("a"));
    game.pendingScene = make("b");
    game.frame({}, 0.01f);
    log.clear();
    game.frame({}, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"b.update"}));
    log.clear();
    game.updateAll = true;
    game.frame({}, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"b.update", "a.update"}));
    EXPECT_FALSE(game.updateAll);
}

// The order is: b updates, b is deleted, a is told it is uncovered, and only then is c resized and
// entered above a.
TEST_F(GameLoop, FinishedSceneIsReplacedByItsNextScene)
{
    game.start(make("a"));
    auto bOwned = make("b");
    RecordingScene* const b = bOwned.get();
    b->onUpdate = [this](RecordingScene& self) {
        self.finished = true;
        self.nextScene = make("c");
    };
    game.pendingScene = std::move(bOwned);
    game.frame({}, 0.01f);
    log.clear();
    game.frame({}, 0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"b.update", "b.deleted", "a.return", "c.resize800x600", "c.enter"}));
    ASSERT_EQ(game.stack().size(), 2u);
    EXPECT_EQ(game.stack()[0]->nextScene, nullptr);
}

// The size check limits the requests to a's first update.
TEST_F(GameLoop, PendingSceneLandsAboveANextScenePlacedInTheSameFrame)
{
    auto aOwned = make("a");
    RecordingScene* const a = aOwned.get();
    a->onUpdate = [this](RecordingScene& self) {
        if (!self.nextScene && game.stack().size() == 1) {
            self.nextScene = make("next");
            game.pendingScene = make("pending");
        }
    };
    game.start(std::move(aOwned));
    game.frame({}, 0.01f);
    ASSERT_EQ(game.stack().size(), 3u);
    EXPECT_EQ(static_cast<RecordingScene&>(*game.stack()[1]).name, "next");
    EXPECT_EQ(static_cast<RecordingScene&>(*game.stack()[2]).name, "pending");
}

// b is removed and c takes its place, so the stack is a, c. The flag is then cleared.
TEST_F(GameLoop, RemoveTopWithPendingReplacesTheTopOnce)
{
    game.start(make("a"));
    game.pendingScene = make("b");
    game.frame({}, 0.01f);
    game.removeTop = true;
    game.pendingScene = make("c");
    game.frame({}, 0.01f);
    ASSERT_EQ(game.stack().size(), 2u);
    EXPECT_EQ(static_cast<RecordingScene&>(*game.stack()[1]).name, "c");
    EXPECT_FALSE(game.removeTop);
}

// a and b are stacked and popup is an overlay. removeAll deletes all of them and places only b's
// nextScene. a is removed, not uncovered, so it never gets onReturn.
TEST_F(GameLoop, RemoveAllLeavesOnlyTheNextScene)
{
    game.start(make("a"));
    game.pendingScene = make("popup", true);
    game.frame({}, 0.01f);
    auto bOwned = make("b");
    RecordingScene* const b = bOwned.get();
    game.pendingScene = std::move(bOwned);
    game.frame({}, 0.01f);
    b->nextScene = make("menu");
    game.removeAll = true;
    game.frame({}, 0.01f);
    ASSERT_EQ(game.stack().size(), 1u);
    EXPECT_EQ(static_cast<RecordingScene&>(*game.stack()[0]).name, "menu");
    EXPECT_TRUE(game.overlayList().empty());
    EXPECT_TRUE(has("popup.deleted"));
    EXPECT_FALSE(has("a.return"));
}

// o1 and o3 both finish in the same frame, and both are removed in that frame.
TEST_F(GameLoop, FinishedOverlaysLeaveTogetherAndKeepOrder)
{
    game.start(make("a"));
    auto firstOwned = make("o1", true);
    RecordingScene* const first = firstOwned.get();
    auto secondOwned = make("o2", true);
    RecordingScene* const second = secondOwned.get();
    auto thirdOwned = make("o3", true);
    RecordingScene* const third = thirdOwned.get();
    game.pendingScene = std::move(firstOwned);
    game.frame({}, 0.01f);
    game.pendingScene = std::move(secondOwned);
    game.frame({}, 0.01f);
    game.pendingScene = std::move(thirdOwned);
    game.frame({}, 0.01f);
    first->finished = true;
    third->finished = true;
    game.frame({}, 0.01f);
    ASSERT_EQ(game.overlayList().size(), 1u);
    EXPECT_EQ(game.overlayList()[0].get(), second);
}

// a finishes with no nextScene, so the stack empties: frame returns false and the game closes.
TEST_F(GameLoop, EmptyStackEndsTheGame)
{
    auto aOwned = make("a");
    RecordingScene* const a = aOwned.get();
    a->onUpdate = [](RecordingScene& self) { self.finished = true; };
    game.start(std::move(aOwned));
    EXPECT_FALSE(game.frame({}, 0.01f));
    EXPECT_FALSE(game.isOpen());
}

TEST_F(GameLoop, ClosedWindowEndsTheGame)
{
    game.start(make("a"));
    EXPECT_FALSE(game.frame({simpleEvent(sf::Event::Closed)}, 0.01f));
}

// Resize reaches the covered a, the top b and the overlay o.
TEST_F(GameLoop, ResizeGoesToEveryScene)
{
    game.start(make("a"));
    game.pendingScene = make("b");
    game.frame({}, 0.01f);
    game.pendingScene = make("o", true);
    game.frame({}, 0.01f);
    log.clear();
    game.frame({resizeEvent(1024, 768)}, 0.01f);
    EXPECT_TRUE(has("a.resize1024x768"));
    EXPECT_TRUE(has("b.resize1024x768"));
    EXPECT_TRUE(has("o.resize1024x768"));
}

// The LostFocus frame and two more frames update. After that, frames update nothing but still
// deliver events. GainedFocus ends standing still, and that frame updates again.
TEST_F(GameLoop, AfterLosingFocusThreeFramesRunThenTheGameStandsStill)
{
    game.start(make("a"));
    game.frame({simpleEvent(sf::Event::LostFocus)}, 0.01f);
    EXPECT_TRUE(has("a.focuslost"));
    log.clear();
    game.frame({}, 0.01f);
    game.frame({}, 0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.update"}));
    EXPECT_TRUE(game.standingStill());
    log.clear();
    game.frame({}, 0.01f);
    game.frame({keyEvent(sf::Keyboard::A)}, 0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.key" + std::to_string(sf::Keyboard::A)}));
    game.frame({simpleEvent(sf::Event::GainedFocus)}, 0.004f);
    EXPECT_FALSE(game.standingStill());
    EXPECT_EQ(log.back(), "a.update");
}

// Time spent in a key handler (building a room, writing a save) belongs to the
// frame whose events it handled: the clock is read after the events.
TEST_F(GameLoop, FrameTimeIsReadAfterTheEventsAreHandled)
{
    // The fake clock counts microseconds, and reading returns its current value. startClock sets
    // the reading that the first frame's time is measured from.
    sf::Int64 clock = 1000000;   // microseconds
    const Game::Clock reading = [&clock] { return clock; };
    auto sceneOwned = make("a");
    RecordingScene* const scene = sceneOwned.get();
    scene->onKey = [&clock](RecordingScene&) { clock += 30000; };   // a slow key handler
    game.start(std::move(sceneOwned));
    game.startClock(clock);
    struct Step {
        std::vector<sf::Event> events;
        sf::Int64 before;     // time passing before the frame's events
        float dt;
    };
    const Step steps[] = {
        {{}, 10000, 0.01f},
        {{keyEvent(sf::Keyboard::Z)}, 10000, 0.04f},   // its own 10 ms and the handler's 30 ms
        {{}, 10000, 0.01f},                             // nothing of the handler carried over
        {{keyEvent(sf::Keyboard::Z), keyEvent(sf::Keyboard::Z)}, 0, 0.f},   // 60 ms: a slow frame advances nothing
        {{}, 80000, 0.05f},                             // slow again: a slow machine still plays, 0.05 s a frame
        {{}, 80000, 0.05f},
        {{}, 10000, 0.01f},                             // fast again
        {{}, 70000, 0.f},                               // and a lone slow frame is skipped once more
    };
    int i = 0;
    for (const Step& step : steps) {
        clock += step.before;
        // The clock is read after the events, and the time since the previous reading goes through
        // the frameSeconds rules. Step 2: 10000 + 30000 = 40000 µs, so dt is 0.04. Step 4: two
        // handlers give 60000 µs, a lone slow frame, so dt is 0. Step 3 stays 0.01 because the
        // reading after the events starts the next frame.
        game.frame(step.events, reading);
        // The step index labels any failure.
        EXPECT_FLOAT_EQ(scene->lastDt, step.dt) << i++;
    }
}

// Keys go to the top stacked scene a. The overlay still updates but gets no keys.
TEST_F(GameLoop, OverlaysGetNoKeys)
{
    game.start(make("a"));
    game.pendingScene = make("o", true);
    game.frame({}, 0.01f);
    log.clear();
    game.frame({keyEvent(sf::Keyboard::Z)}, 0.01f);
    EXPECT_TRUE(has("a.key" + std::to_string(sf::Keyboard::Z)));
    EXPECT_FALSE(has("o.key" + std::to_string(sf::Keyboard::Z)));
    EXPECT_TRUE(has("o.update"));
}

// a is updated before b is placed. The placed b gets the game's own size, 1024x768, before
// onEnter.
TEST_F(GameLoop, PlacedScenesGetTheCurrentWindowSizeBeforeEntering)
{
    Game big(Game::Headless{}, {1024, 768});
    big.start(make("a"));
    big.pendingScene = make("b");
    big.frame({}, 0.01f);
    const std::vector<std::string> expected{"a.enter", "a.update", "b.resize1024x768", "b.enter"};
    EXPECT_EQ(log, expected);
}

}  // namespace
