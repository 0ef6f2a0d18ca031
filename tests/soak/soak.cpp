// The soak: a headless Game played for many frames by a seeded random player
// through every scene (menus, the opening, walking, passages, dialogue, the
// inventory, pausing, saving, loading and deleting saves), while the developer
// console is fed lines on its own thread. Built with the sanitizers, it finds
// crashes, leaks and undefined behaviour; on its own it checks that
//   - no save is ever lost: the list on disk always equals the list in memory,
//     every listed save loads whole, and a save leaves the list only through the
//     save screen's delete;
//   - the console answers every line, in order.
// Usage: soak [--frames=N] [--seed=S]. Prints its totals; exits 1 on any finding.
#include "core/console.hpp"
#include "core/game.hpp"
#include "core/game_state_lock.hpp"
#include "scene/shared_resources.hpp"
#include "dialogue/basic_speech_scene.hpp"
#include "dialogue/sequence_node.hpp"
#include "inventory/inventory_scene.hpp"
#include "inventory/item_use_scene.hpp"
#include "menu/menu_scene.hpp"
#include "menu/pause_menu_scene.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "save/save_popup_scene.hpp"
#include "save/save_selection_scene.hpp"
#include "script/interact_action.hpp"
#include "script/teleport_action.hpp"
#include "state/item.hpp"
#include "state/item_database.hpp"
#include "state/item_type.hpp"
#include "support/console_answers.hpp"
#include "support/line_feed.hpp"
#include "support/program_options.hpp"
#include "support/test_environment.hpp"
#include "world/player.hpp"
#include "world/room.hpp"
#include "world/walking_scene.hpp"

#include <SFML/Graphics/Image.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Key = sf::Keyboard::Key;

// ---- the console's lines (handed over by a LineFeed while the game runs) -------------------

// The console's commands, each with the answers it may give: the second is the
// answer while no game is being played. Answers in order show lines in order.
ConsoleLine consoleLine(std::mt19937& dice, long number)
{
    switch (dice() % 5) {
    case 0: return {"inv clear", "   => Inventory cleared."};
    case 1: return {"hello" + std::to_string(number), "   -> Uknown command."};
    case 2: return {"inv " + std::to_string(number), "   -> Uknown inventory command."};
    case 3: return {": var soak_console_" + std::to_string(number) + " 0 1-5", "   = false"};
    default: return {": var soak_console_" + std::to_string(number) + " 1", "   = true"};
    }
}

// ---- what the soak counts ------------------------------------------------------------------

struct Totals {
    long frames = 0;
    long keyEvents = 0;
    long textEvents = 0;
    long otherEvents = 0;
    long gamesStarted = 0;
    long roomChanges = 0;
    long savesCreated = 0;
    long savesWritten = 0;
    long savesLoaded = 0;
    long savesDeleted = 0;
    long savesVerified = 0;
    long consoleLines = 0;
    std::map<std::string, long> framesByScene;
    std::vector<std::string> findings;
};

std::string sceneName(const Scene* scene)
{
    if (!scene)
        return "none";
    if (dynamic_cast<const MenuScene*>(scene))
        return "main menu";
    if (dynamic_cast<const WalkingScene*>(scene))
        return "walking";
    if (dynamic_cast<const BasicSpeechScene*>(scene))
        return "dialogue";
    if (dynamic_cast<const InventoryScene*>(scene))
        return "inventory";
    if (dynamic_cast<const ItemUseScene*>(scene))
        return "item use";
    if (dynamic_cast<const PauseMenuScene*>(scene))
        return "pause";
    if (dynamic_cast<const SaveSelectionScene*>(scene))
        return "save screen";
    return "other";
}

// ---- checking the saves on disk ------------------------------------------------------------

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every listed save as the game would find it after a restart.
void verifySaves(Totals& totals, long frame)
{
    std::istringstream list(readFile("Files/saves/saves.txt"));
    std::size_t count = 0;
    list >> count;
    std::vector<std::string> onDisk;
    std::string name;
    while (onDisk.size() < count && list >> name)
        onDisk.push_back(name);
    const std::string when = " (frame " + std::to_string(frame) + ")";
    if (onDisk != saveNames) {
        totals.findings.push_back("saves.txt does not list the saves the game holds" + when);
        return;
    }
    for (const std::string& save : onDisk) {
        const std::string folder = "Files/saves/" + save + "/";
        if (readFile(folder + "text.data").find("save_name=" + save + "\n") == std::string::npos)
            totals.findings.push_back("save " + save + ": text.data lacks its name" + when);
        std::istringstream meta(readFile(folder + "meta.data"));
        int values[4] = {0, 0, 0, 0};
        if (!(meta >> values[0] >> values[1] >> values[2] >> values[3]))
            totals.findings.push_back("save " + save + ": meta.data is not four numbers" + when);
        std::ifstream numbers(folder + "number.data");
        if (!numbers.is_open())
            totals.findings.push_back("save " + save + ": number.data is missing" + when);
        sf::Image thumbnail;
        if (!thumbnail.loadFromFile(folder + "thumbnail.png") || thumbnail.getSize() != sf::Vector2u(800, 600))
            totals.findings.push_back("save " + save + ": thumbnail.png is not an 800 x 600 picture" + when);
        SaveGame loaded(save, true);
        if (loaded.getText("save_name") != save)
            totals.findings.push_back("save " + save + " does not load its variables" + when);
        ++totals.savesVerified;
    }
}

// ---- the random player ---------------------------------------------------------------------

class RandomPlayer {
public:
    RandomPlayer(std::mt19937& random, FakeKeyboard& keyboard) : dice(random), keys(keyboard) {}

    // The events of the next frame; also changes the held keys.
    std::vector<sf::Event> plan(Game& game, Totals& totals)
    {
        events.clear();
        Scene* top = game.stack().empty() ? nullptr : game.stack().back().get();
        if (focusReturnsIn > 0 && --focusReturnsIn == 0)
            push(sf::Event::GainedFocus);
        if (auto* walking = dynamic_cast<WalkingScene*>(top))
            walk(*walking);
        else if (auto* speech = dynamic_cast<BasicSpeechScene*>(top))
            talk(*speech);
        else
            press(menuKeys(top), 0.25);
        mischief();
        for (const sf::Event& event : events) {
            if (event.type == sf::Event::KeyPressed)
                ++totals.keyEvents;
            else if (event.type == sf::Event::TextEntered)
                ++totals.textEvents;
            else
                ++totals.otherEvents;
        }
        return events;
    }

    float frameTime()
    {
        const unsigned roll = dice() % 100;
        if (roll < 4)
            return 0.f;
        if (roll < 6)
            return 0.05f;
        return 0.005f + static_cast<float>(dice() % 30) / 1000.f;
    }

private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(dice) < p; }
    template <class T>
    const T& oneOf(const std::vector<T>& list) { return list[dice() % list.size()]; }

    void push(sf::Event::EventType type)
    {
        sf::Event event{};
        event.type = type;
        events.push_back(event);
    }
    // A tap: the press and its release in one frame, so the next press of the key is fresh.
    void pressKey(Key key)
    {
        sf::Event event{};
        event.type = sf::Event::KeyPressed;
        event.key.code = key;
        events.push_back(event);
        event.type = sf::Event::KeyReleased;
        events.push_back(event);
    }
    void type(std::uint32_t code)
    {
        sf::Event event{};
        event.type = sf::Event::TextEntered;
        event.text.unicode = code;
        events.push_back(event);
    }
    void press(const std::vector<Key>& choices, double p)
    {
        if (chance(p))
            pressKey(oneOf(choices));
    }

    std::vector<Key> menuKeys(const Scene* top) const
    {
        if (dynamic_cast<const SaveSelectionScene*>(top))
            return {Key::Up, Key::Down, Key::Left, Key::Right, Key::Z, Key::Enter, Key::Down, Key::Escape};
        if (dynamic_cast<const InventoryScene*>(top) || dynamic_cast<const ItemUseScene*>(top))
            return {Key::Up, Key::Down, Key::W, Key::S, Key::Z, Key::Enter, Key::Escape, Key::C};
        return {Key::Up, Key::Down, Key::W, Key::S, Key::Z, Key::Enter, Key::Down, Key::Escape};
    }

    void hold(std::initializer_list<Key> held)
    {
        keys.releaseAll();
        for (Key key : held)
            keys.press(key);
    }

    void walk(WalkingScene& scene)
    {
        if (--walkLeft <= 0) {
            walkLeft = 5 + static_cast<int>(dice() % 60);
            static const std::vector<std::vector<Key>> directions = {
                {}, {Key::Left}, {Key::Right}, {Key::Up}, {Key::Down}, {Key::A}, {Key::D}, {Key::W}, {Key::S},
                {Key::Right, Key::Down}, {Key::Left, Key::Up}, {Key::Up, Key::Down}, {Key::Left, Key::Right}};
            const std::vector<Key>& held = oneOf(directions);
            keys.releaseAll();
            for (Key key : held)
                keys.press(key);
            // Now and then walk straight to a passage or a spot to talk to: random
            // steps alone seldom find them.
            if (chance(0.12))
                headForPassage(scene);
            else if (chance(0.12))
                faceSpot(scene);
        }
        press({Key::Z, Key::Enter, Key::Space, Key::Z}, 0.04);
        press({Key::C}, 0.006);
        press({Key::Escape}, 0.012);
    }

    void headForPassage(WalkingScene& scene)
    {
        std::vector<TeleportAction*> passages;
        scene.currentRoom().forEachAction([&passages](Action& action) {
            if (auto* passage = dynamic_cast<TeleportAction*>(&action); passage && !passage->actionCells.empty())
                passages.push_back(passage);
        });
        if (passages.empty())
            return;
        TeleportAction& passage = *oneOf(passages);
        const sf::Vector2i cell = oneOf(passage.actionCells);
        Player& player = scene.currentPlayer();
        player.x = static_cast<float>(cell.x) + 0.5f;
        player.y = static_cast<float>(cell.y) + 0.7f;
        keys.releaseAll();
        keys.press(passage.dx > 0 ? Key::Right : passage.dx < 0 ? Key::Left : passage.dy > 0 ? Key::Down : Key::Up);
        walkLeft = 30;
    }

    void faceSpot(WalkingScene& scene)
    {
        std::vector<InteractAction*> spots;
        scene.currentRoom().forEachAction([&spots](Action& action) {
            if (auto* spot = dynamic_cast<InteractAction*>(&action); spot && !spot->actionCells.empty())
                spots.push_back(spot);
        });
        if (spots.empty())
            return;
        const sf::Vector2i cell = oneOf(oneOf(spots)->actionCells);
        Player& player = scene.currentPlayer();
        player.x = static_cast<float>(cell.x) + 0.5f;
        player.y = static_cast<float>(cell.y) + 1.35f;
        player.setFrame(1, 0);   // facing up, at the spot's cell
        keys.releaseAll();
        pressKey(chance(0.5) ? Key::Z : Key::Enter);
        walkLeft = 3;
    }

    void talk(BasicSpeechScene& scene)
    {
        // Polled keys: X types faster, Z / Enter confirm, Left / Right move the choice.
        std::vector<Key> held;
        if (chance(0.8))
            held.push_back(Key::X);
        if (chance(0.6))
            held.push_back(chance(0.5) ? Key::Z : Key::Enter);
        if (chance(0.1))
            held.push_back(chance(0.5) ? Key::Left : Key::Right);
        keys.releaseAll();
        for (Key key : held)
            keys.press(key);
        if (scene.state == SpeechManager::State::Entering)
            typeName(scene.input);
        press({Key::Escape, Key::Space, Key::Z}, 0.01);
    }

    // Names of a few letters, now and then with a character no save name may hold
    // (refused, and asked for again) or a backspace; Enter when the name is long enough.
    void typeName(const std::string& input)
    {
        if (!chance(0.6))
            return;
        // A name the game refused stays on the line: the player erases it.
        if (input.size() > 12) {
            for (std::size_t i = 0; i < input.size(); ++i)
                type(8);
            typed = 0;
            return;
        }
        if (typed >= nameLength) {
            type(13);
            typed = 0;
            nameLength = 1 + static_cast<int>(dice() % 10);
            return;
        }
        const unsigned roll = dice() % 100;
        if (roll < 80)
            type(static_cast<std::uint32_t>('a' + dice() % 26));
        else if (roll < 88)
            type(static_cast<std::uint32_t>('0' + dice() % 10));
        else if (roll < 94)
            type(8);   // backspace
        else
            type(oneOf(std::vector<std::uint32_t>{' ', '/', '.', '\\', 200, 0x263A, '$', 0}));
        ++typed;
    }

    // What a player does besides playing: other keys, losing the focus, resizing, clicking.
    void mischief()
    {
        static const std::vector<Key> anyKey = {Key::A,      Key::B,     Key::Q,   Key::Tab,  Key::BackSpace,
                                                Key::F1,     Key::Num1,  Key::Space, Key::LShift, Key::Delete,
                                                Key::Escape, Key::Enter, Key::C,   Key::Z,    Key::Unknown};
        press(anyKey, 0.01);
        if (focusReturnsIn == 0 && chance(0.002)) {
            push(sf::Event::LostFocus);
            focusReturnsIn = 2 + static_cast<int>(dice() % 6);
        }
        if (chance(0.002)) {
            sf::Event event{};
            event.type = sf::Event::Resized;
            event.size.width = 200 + dice() % 1400;
            event.size.height = 150 + dice() % 1000;
            events.push_back(event);
        }
        if (chance(0.003)) {
            sf::Event event{};
            event.type = sf::Event::MouseButtonPressed;
            event.mouseButton.button = sf::Mouse::Left;
            event.mouseButton.x = static_cast<int>(dice() % 800);
            event.mouseButton.y = static_cast<int>(dice() % 600);
            events.push_back(event);
        }
    }

    std::mt19937& dice;
    FakeKeyboard& keys;
    std::vector<sf::Event> events;
    int walkLeft = 0;
    int focusReturnsIn = 0;
    int typed = 0;
    int nameLength = 4;
};

// ---- one frame's bookkeeping ---------------------------------------------------------------

// What a frame may change, noted before and after it. Scenes are only compared
// by address: the one on top before a frame may be gone after it.
struct Watch {
    std::string topName;
    bool onSaveScreen = false;
    const Scene* walking = nullptr;
    std::string roomId;
    const SaveGame* save = nullptr;
    bool unsaved = false;
    std::vector<std::string> names;
};

Watch look(const Game& game)
{
    Watch watch;
    const Scene* top = game.stack().empty() ? nullptr : game.stack().back().get();
    watch.topName = sceneName(top);
    watch.onSaveScreen = dynamic_cast<const SaveSelectionScene*>(top) != nullptr;
    for (const auto& scene : game.stack())
        if (auto* walking = dynamic_cast<WalkingScene*>(scene.get())) {
            watch.walking = walking;
            watch.roomId = walking->currentRoom().id;
        }
    watch.save = currentSave;
    watch.unsaved = currentSave && currentSave->unsavedChanges;
    watch.names = saveNames;
    return watch;
}

bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

void count(const Watch& before, const Watch& after, Totals& totals, long frame)
{
    if (after.walking && after.walking != before.walking && before.walking && after.roomId != before.roomId)
        ++totals.roomChanges;
    if (after.save && after.save != before.save) {
        if (listed(before.names, after.save->saveName))
            ++totals.savesLoaded;
        else
            ++totals.savesCreated;
    } else if (after.save && before.unsaved && !after.unsaved) {
        ++totals.savesWritten;
    }
    for (const std::string& name : before.names) {
        if (listed(after.names, name))
            continue;
        if (before.onSaveScreen)
            ++totals.savesDeleted;
        else
            totals.findings.push_back("save " + name + " left the list outside the save screen (frame " +
                                      std::to_string(frame) + ")");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const long frames = option(argc, argv, "frames", 20000);
    const unsigned seed = static_cast<unsigned>(option(argc, argv, "seed", 1));
    std::mt19937 dice(seed);
    Totals totals;
    {
        TempGameDir folder(true);
        FixedDate today(7, 3, 2024);
        FakeKeyboard keys;
        loadSharedResources();
        loadItemDatabase();

        LineFeed feed;
        std::istream consoleInput(&feed);
        std::ostringstream consoleOutput;
        std::thread console([&] { runConsole(consoleInput, consoleOutput); });
        std::vector<ConsoleLine> sent;

        // Reports of the game go to the error stream; the soak keeps them out of its totals.
        std::ostringstream reports;
        std::streambuf* errors = std::cerr.rdbuf(reports.rdbuf());
        std::ostringstream trace;
        std::streambuf* output = std::cout.rdbuf(trace.rdbuf());

        RandomPlayer player(dice, keys);
        auto game = std::make_unique<Game>(Game::Headless{});
        game->start(std::make_unique<MenuScene>());
        ++totals.gamesStarted;
        for (long frame = 0; frame < frames; ++frame) {
            if (dice() % 4 == 0) {
                sent.push_back(consoleLine(dice, frame));
                feed.add(sent.back().line);
            }
            const std::vector<sf::Event> events = player.plan(*game, totals);
            const float dt = player.frameTime();
            const Watch before = look(*game);
            bool running = false;
            {
                GameStateLock::GameFrame noConsole;
                running = game->frame(events, dt);
            }
            ++totals.frames;
            ++totals.framesByScene[before.topName];
            count(before, look(*game), totals, frame);
            if (!running) {
                // "Quit": the player starts the program again.
                game.reset();
                keys.releaseAll();
                game = std::make_unique<Game>(Game::Headless{});
                game->start(std::make_unique<MenuScene>());
                ++totals.gamesStarted;
            }
            if (frame % 2000 == 1999)
                verifySaves(totals, frame);
        }
        verifySaves(totals, frames);
        game.reset();

        feed.close();
        console.join();
        std::cerr.rdbuf(errors);
        std::cout.rdbuf(output);

        // Every line answered, in order; without a save, a condition is answered "No save file.".
        totals.consoleLines =
            static_cast<long>(checkConsoleAnswers(consoleOutput.str(), sent, totals.findings, "   -> No save file."));
        clearCurrentSave();
    }
    // The item records live as long as the process (the game never frees them);
    // the leak check at exit runs after their tables are gone, so they go first.
    freeItemTables(itemTypes, items);

    std::cout << "soak: seed " << seed << "\n"
              << "soak: frames run " << totals.frames << " (";
    bool first = true;
    for (const auto& [scene, n] : totals.framesByScene) {
        std::cout << (first ? "" : ", ") << scene << " " << n;
        first = false;
    }
    std::cout << ")\n"
              << "soak: events " << totals.keyEvents << " keys, " << totals.textEvents << " typed characters, "
              << totals.otherEvents << " focus, resize and mouse\n"
              << "soak: games started " << totals.gamesStarted << ", room changes " << totals.roomChanges << "\n"
              << "soak: saves created " << totals.savesCreated << ", written " << totals.savesWritten << ", loaded "
              << totals.savesLoaded << ", deleted " << totals.savesDeleted << ", verified " << totals.savesVerified
              << "\n"
              << "soak: console lines answered in order " << totals.consoleLines << "\n";
    for (const std::string& finding : totals.findings)
        std::cout << "soak: FINDING: " << finding << "\n";
    std::cout << "soak: " << (totals.findings.empty() ? "no findings" : std::to_string(totals.findings.size()) + " findings")
              << "\n";
    std::cout << std::flush;
    return totals.findings.empty() ? 0 : 1;
}
