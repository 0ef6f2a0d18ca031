// The console race: the developer console reads thousands of lines on its own
// thread while a headless game plays, both working on currentSave. Built with
// ThreadSanitizer (cmake -DQP_TSAN=ON), any access of the two threads to the
// same memory that the game state lock does not keep apart is reported and
// ends the run. On its own the program checks that
//   - every line is answered, in order, with the answer its command must give;
//   - no console command runs in the middle of a frame: a frame marks itself as
//     running in a variable the console reads, and gives and takes back an item
//     that a console "inv clear" would take away;
//   - the console keeps answering while the game runs: a console that answers
//     nothing for two minutes while lines wait is a finding.
// The game: the walking scene in the courtyard with the player walking about,
// the inventory opened and closed, and a scene above it that changes variables
// and the inventory in every frame and now and then loads the save again from
// disk (a new currentSave, the old one deleted). The game hands the console up
// to four lines a frame while fewer than eight wait, and plays until every line
// is answered: a console command gets in between two frames, so a busy machine
// makes the game run more frames, never the check fail.
// Usage: console_race [--lines=N] [--seed=S].
// Prints its totals; exits 1 on any finding.
#include "core/console.hpp"
#include "core/game.hpp"
#include "core/game_state_lock.hpp"
#include "scene/shared_resources.hpp"
#include "save/save_game.hpp"
#include "scene/scene.hpp"
#include "state/inventory.hpp"
#include "state/item.hpp"
#include "state/item_database.hpp"
#include "state/item_type.hpp"
#include "support/console_answers.hpp"
#include "support/line_feed.hpp"
#include "support/program_options.hpp"
#include "support/test_environment.hpp"
#include "world/walking_scene.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Key = sf::Keyboard::Key;

// ---- the console's output ---------------------------------------------------------------

// Keeps what the console writes and counts the answers (one per line end) as they come.
class AnswerLog final : public std::streambuf {
public:
    std::size_t answers() const { return lineEnds.load(); }
    std::string text() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return written;
    }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        xsputn(&ch, 1);
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        std::size_t ends = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            written.append(text, static_cast<std::size_t>(count));
        }
        for (std::streamsize i = 0; i < count; ++i)
            ends += text[i] == '\n' ? 1 : 0;
        lineEnds += ends;
        return count;
    }

private:
    mutable std::mutex mutex;
    std::string written;
    std::atomic<std::size_t> lineEnds{0};
};

// ---- the save both threads work on ----------------------------------------------------------

const char* const saveName = "race";
constexpr int fixedVariables = 50;   // race_fixed_<k> holds k and is never changed
const char* const midFrame = "race_mid_frame";   // 1 only while a frame runs

void writeSaveFolder(const TempGameDir& folder)
{
    std::ostringstream numbers;
    for (int k = 0; k < fixedVariables; ++k)
        numbers << "race_fixed_" << k << '=' << k << '\n';
    numbers << midFrame << "=0\n";
    const std::string path = std::string("Files/saves/") + saveName + "/";
    folder.writeFile(path + "text.data", std::string("save_name=") + saveName + "\n");
    folder.writeFile(path + "number.data", numbers.str());
    folder.writeFile(path + "meta.data", "7 3 2024\n0");
    folder.writeFile("Files/saves/saves.txt", std::string("1\n") + saveName + "\n");
}

// ---- the lines and the answers they must get ------------------------------------------------

ConsoleLine consoleLine(std::mt19937& dice, long number)
{
    const int k = static_cast<int>(dice() % fixedVariables);
    const std::string fixed = "race_fixed_" + std::to_string(k);
    switch (dice() % 7) {
    case 0: return {"inv clear", "   => Inventory cleared."};
    case 1: return {"hello" + std::to_string(number), "   -> Uknown command."};
    case 2: return {"inv " + std::to_string(number), "   -> Uknown inventory command."};
    // A condition answers "false" when its first interval holds the value, "true" otherwise.
    case 3: return {": var " + fixed + " " + std::to_string(k), "   = false"};
    case 4: return {": var " + fixed + " " + std::to_string(k + 1) + "+", "   = true"};
    case 5: return {"  : var " + fixed + " " + std::to_string(k / 2) + "-" + std::to_string(k + 3) + "\r", "   = false"};
    // Between frames no frame is running.
    default: return {": var " + std::string(midFrame) + " 0", "   = false"};
    }
}

// ---- the game -------------------------------------------------------------------------------

// Sits above the walking scene and works on the game state in every frame, as
// scripts and menus do: variables set and removed, an item given and taken
// back, and every 97th frame the save loaded again from disk.
class StateChurn final : public Scene {
public:
    explicit StateChurn(std::vector<std::string>& findingsList) : findings(findingsList) { isOverlay = true; }

    void draw(sf::RenderTarget&, sf::RenderStates) const override {}
    void onResize(unsigned, unsigned) override {}

    void update(float) override
    {
        ++frame;
        if (frame % 97 == 0) {
            setCurrentSave(std::make_unique<SaveGame>(saveName, true));
            ++reloads;
        }
        SaveGame& save = *currentSave;
        save.setNumber(1, midFrame);

        // Variables come and go, so the tables change shape under any reader.
        const int churn = static_cast<int>(frame % 40);
        for (int i = 0; i < 8; ++i) {
            const std::string key = "race_churn_" + std::to_string((churn + i * 5) % 40);
            save.setNumber(static_cast<std::int32_t>(frame), key);
            save.setText(key, std::to_string(frame));
        }
        save.removeNumber("race_churn_" + std::to_string((churn + 20) % 40));
        save.removeText("race_churn_" + std::to_string((churn + 21) % 40));

        // An item given and taken back within the frame: it must still be there
        // when it is taken back, whatever the console did between frames.
        if (giveItem("old_note", 1)) {
            int slot = -1;
            for (std::int32_t s = 0; s < inventorySlotCount && slot < 0; ++s)
                if (Item* item = itemInSlot(s); item && item->id == "old_note")
                    slot = s;
            (void)inventoryLines();   // what the inventory screen reads
            if (slot < 0 || !clearSlot(slot))
                finding("the note given in this frame was gone before the frame ended");
            else
                ++itemsChecked;
        }
        save.setNumber(0, midFrame);
    }

    long reloads = 0;
    long itemsChecked = 0;

private:
    void finding(const std::string& what)
    {
        if (findings.size() < 20)
            findings.push_back(what + " (frame " + std::to_string(frame) + ")");
    }

    std::vector<std::string>& findings;
    long frame = 0;
};

sf::Event keyPressed(Key key)
{
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    return event;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::size_t lineCount = static_cast<std::size_t>(std::max(0L, option(argc, argv, "lines", 20000)));
    constexpr std::size_t linesPerFrame = 4;
    constexpr std::size_t mostWaiting = 8;
    const unsigned seed = static_cast<unsigned>(option(argc, argv, "seed", 1));
    std::mt19937 dice(seed);
    std::vector<std::string> findings;
    std::vector<ConsoleLine> sent;
    long framesRun = 0;
    long reloads = 0;
    long itemsChecked = 0;
    std::string output;
    {
        TempGameDir folder(true);
        FixedDate today(7, 3, 2024);
        FakeKeyboard keys;
        loadSharedResources();
        loadItemDatabase();
        writeSaveFolder(folder);
        setCurrentSave(std::make_unique<SaveGame>(saveName, true));

        // Reports of the game go to the error stream; they are not findings here.
        std::ostringstream reports;
        std::streambuf* errors = std::cerr.rdbuf(reports.rdbuf());

        LineFeed feed;
        AnswerLog answers;
        std::istream consoleInput(&feed);
        std::ostream consoleOutput(&answers);
        std::thread console([&] { runConsole(consoleInput, consoleOutput); });

        auto game = std::make_unique<Game>(Game::Headless{});
        game->start(std::make_unique<WalkingScene>("quorvin_courtyard"));
        auto churnScene = std::make_unique<StateChurn>(findings);
        StateChurn* const churn = churnScene.get();
        game->pendingScene = std::move(churnScene);

        static const std::vector<std::vector<Key>> directions = {
            {}, {Key::Left}, {Key::Right}, {Key::Up}, {Key::Down}, {Key::Right, Key::Down}, {Key::Left, Key::Up}};
        std::size_t answeredBefore = 0;
        auto lastAnswer = std::chrono::steady_clock::now();
        for (long frame = 0;; ++frame) {
            const std::size_t answered = answers.answers();
            if (answered >= lineCount)
                break;
            const auto now = std::chrono::steady_clock::now();
            if (answered != answeredBefore) {
                answeredBefore = answered;
                lastAnswer = now;
            } else if (now - lastAnswer > std::chrono::minutes(2)) {
                findings.push_back("the console stopped answering: " + std::to_string(answered) + " of " +
                                   std::to_string(sent.size()) + " lines answered");
                break;
            }
            for (std::size_t i = 0; i < linesPerFrame && sent.size() < lineCount && sent.size() - answered < mostWaiting;
                 ++i) {
                sent.push_back(consoleLine(dice, static_cast<long>(sent.size())));
                feed.add(sent.back().line);
            }
            std::vector<sf::Event> events;
            if (frame % 40 == 0) {
                keys.releaseAll();
                for (Key key : directions[dice() % directions.size()])
                    keys.press(key);
            }
            // The inventory opens over the walk now and then and closes again.
            // Taps: each press is let go in the same frame, so the next one is fresh.
            if (frame % 150 == 60) {
                events.push_back(keyPressed(Key::C));
                events.push_back(keyEvent(Key::C, sf::Event::KeyReleased));
            }
            if (frame % 150 == 90) {
                events.push_back(keyPressed(Key::Escape));
                events.push_back(keyEvent(Key::Escape, sf::Event::KeyReleased));
            }
            bool running = false;
            {
                GameStateLock::GameFrame noConsole;
                running = game->frame(events, 0.016f);
            }
            ++framesRun;
            if (!running) {
                findings.push_back("the game ended by itself at frame " + std::to_string(frame));
                break;
            }
        }
        reloads = churn->reloads;
        itemsChecked = churn->itemsChecked;
        feed.close();
        console.join();
        game.reset();
        std::cerr.rdbuf(errors);
        output = answers.text();
        clearCurrentSave();
    }
    freeItemTables(itemTypes, items);

    const std::size_t line = checkConsoleAnswers(output, sent, findings);

    std::cout << "console race: seed " << seed << "\n"
              << "console race: frames run " << framesRun << ", saves reloaded " << reloads
              << ", items given and taken back " << itemsChecked << "\n"
              << "console race: lines sent " << sent.size() << "\n"
              << "console race: console lines answered in order " << line << "\n";
    for (const std::string& finding : findings)
        std::cout << "console race: FINDING: " << finding << "\n";
    std::cout << "console race: " << (findings.empty() ? "no findings" : std::to_string(findings.size()) + " findings")
              << "\n"
              << std::flush;
    return findings.empty() ? 0 : 1;
}
