// The save race: saves from the pause menu are written on the save's own
// worker thread while the game goes on. Built with ThreadSanitizer (cmake
// -DQP_TSAN=ON), any memory the worker and the game thread both reach without
// the hand-over between them (the write copied at the moment of saving, the
// outcome taken in once the worker is joined) is reported and ends the run.
// The game: the walking scene in the courtyard with the player walking about;
// every few frames the pause menu opens and "Save" is chosen, and while the
// write runs the frames go on and the variables change in every frame (as the
// console and the scripts change them). Every fourth save is followed at once by
// "Main Menu", which waits for the write (and, the variables having changed
// since, saves again with "Save and leave"); the walk then starts again. Every
// write must hold the variables of its own moment and be announced once.
// Usage: save_race [--saves=N]. Prints its totals; exits 1 on any finding.
#include "core/game.hpp"
#include "menu/menu_scene.hpp"
#include "menu/pause_menu_scene.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "save/save_popup_scene.hpp"
#include "scene/shared_resources.hpp"
#include "state/item_database.hpp"
#include "support/program_options.hpp"
#include "support/test_environment.hpp"
#include "world/walking_scene.hpp"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
using Key = sf::Keyboard::Key;
const char* const saveName = "racer";
const char* const counter = "race_counter";

class Race {
public:
    explicit Race(std::vector<std::string>& findingsList) : findings(findingsList)
    {
        game.start(std::make_unique<WalkingScene>("quorvin_courtyard"));
    }

    // One frame, the variables changed before it as a console command would.
    void frame(std::vector<sf::Event> events = {})
    {
        ++frames;
        currentSave->setNumber(static_cast<std::int32_t>(frames), counter);
        currentSave->setText("race_text", std::string(static_cast<std::size_t>(frames % 50), 'r'));
        game.frame(events, 0.016f);
        // A pop-up placed in this frame has not been updated yet.
        for (const auto& scene : game.overlayList())
            if (const auto* popup = dynamic_cast<const SavePopupScene*>(scene.get()); popup && popup->elapsed == 0.f)
                ++announced;
    }
    void press(Key key)
    {
        frame({keyEvent(key)});
        frame({keyEvent(key, sf::Event::KeyReleased)});
    }
    template <class SceneKind> bool onTop() const
    {
        return !game.stack().empty() && dynamic_cast<SceneKind*>(game.stack().back().get());
    }
    // The counter on disk, as a start of the game reads it.
    std::int32_t counterOnDisk() const { return SaveGame(saveName, true).getNumber(counter); }

    void saveFromThePauseMenu(bool thenMainMenu, FakeKeyboard& keys)
    {
        keys.releaseAll();
        press(Key::Escape);
        if (!onTop<PauseMenuScene>()) {
            finding("the pause menu did not open");
            return;
        }
        press(Key::Down);
        const long announcedBefore = announced;
        // The frame that saves: the counter it writes is the one set just before it.
        frame({keyEvent(Key::Enter)});
        const std::int32_t written = static_cast<std::int32_t>(frames);
        frame({keyEvent(Key::Enter, sf::Event::KeyReleased)});
        ++saves;
        if (thenMainMenu) {
            press(Key::Down);
            press(Key::Enter);   // waits for the write; the changes since ask the question
            if (currentSave->writing())
                finding("the main menu was chosen and the write still runs");
            if (counterOnDisk() != written)
                finding("the save on disk holds " + std::to_string(counterOnDisk()) + ", not " +
                        std::to_string(written));
            press(Key::Enter);   // "Save and leave"
            const std::int32_t left = static_cast<std::int32_t>(frames - 1);
            if (!onTop<MenuScene>()) {
                finding("\"Save and leave\" did not reach the main menu");
                return;
            }
            if (counterOnDisk() != left)
                finding("\"Save and leave\" wrote " + std::to_string(counterOnDisk()) + ", not " +
                        std::to_string(left));
            ++verified;
            game.removeAll = true;
            game.pendingScene = std::make_unique<WalkingScene>("quorvin_courtyard");
            frame();
            return;
        }
        sf::Clock clock;
        // A frame of the game takes its time drawing; a headless one sleeps instead.
        while (currentSave->writing() && clock.getElapsedTime().asSeconds() < 30.f) {
            sf::sleep(sf::milliseconds(2));
            frame();
        }
        if (currentSave->writing()) {
            finding("a write ran for more than 30 seconds");
            return;
        }
        if (counterOnDisk() != written)
            finding("the save on disk holds " + std::to_string(counterOnDisk()) + ", not " + std::to_string(written));
        if (announced != announcedBefore + 1)
            finding("the save was announced " + std::to_string(announced - announcedBefore) + " times");
        ++verified;
        press(Key::Escape);
    }

    long frames = 0;
    long saves = 0;
    long verified = 0;
    long announced = 0;

private:
    void finding(const std::string& what)
    {
        if (findings.size() < 20)
            findings.push_back(what + " (save " + std::to_string(saves) + ", frame " + std::to_string(frames) + ")");
    }

    Game game{Game::Headless{}};
    std::vector<std::string>& findings;
};
}   // namespace

int main(int argc, char** argv)
{
    // The thumbnail is drawn with Mesa's software renderer, whose own threads
    // ThreadSanitizer cannot see into (its library is not instrumented): it
    // draws on the calling thread instead, so a report is about the game's threads.
    setenv("LP_NUM_THREADS", "0", 1);
    const long saveCount = std::max(0L, option(argc, argv, "saves", 40));
    std::vector<std::string> findings;
    long frames = 0;
    long saves = 0;
    long verified = 0;
    {
        TempGameDir folder(true);
        FixedDate today(7, 3, 2024);
        FakeKeyboard keys;
        loadSharedResources();
        loadItemDatabase();
        // Reports of the game go to the error stream; they are not findings here.
        std::ostringstream reports;
        std::streambuf* errors = std::cerr.rdbuf(reports.rdbuf());
        saveList();
        setCurrentSave(std::make_unique<SaveGame>(saveName, false));
        if (currentSave->listIndex < 0)
            findings.push_back("the save could not be created");
        {
            Race race(findings);
            static const Key walks[] = {Key::Left, Key::Right, Key::Up, Key::Down};
            for (long i = 0; i < saveCount && findings.empty(); ++i) {
                keys.press(walks[i % 4]);
                for (int f = 0; f < 5; ++f)
                    race.frame();
                race.saveFromThePauseMenu(i % 4 == 3, keys);
            }
            frames = race.frames;
            saves = race.saves;
            verified = race.verified;
        }
        clearCurrentSave();
        std::cerr.rdbuf(errors);
    }
    freeItemTables(itemTypes, items);

    std::cout << "save race: frames run " << frames << ", saves " << saves << ", verified " << verified << "\n";
    for (const std::string& finding : findings)
        std::cout << "save race: FINDING: " << finding << "\n";
    std::cout << "save race: " << (findings.empty() ? "no findings" : std::to_string(findings.size()) + " findings")
              << "\n"
              << std::flush;
    return findings.empty() ? 0 : 1;
}
