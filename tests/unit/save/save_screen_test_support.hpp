#pragma once
// Saves laid out on disk and a headless game driven key by key, for the tests
// of the save screen and the pause menu.
#include "core/game.hpp"
#include "scene/shared_resources.hpp"
#include "save/save_game.hpp"
#include "scene/scene.hpp"
#include "support/test_environment.hpp"

#include <SFML/Graphics/Image.hpp>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

struct SaveOnDisk {
    std::string name;
    std::string currentRoom;
    int day = 7;
    int month = 3;
    int year = 2024;
    int playSeconds = 3605;
};

// saves.txt listing the saves in order, and a complete folder for each.
inline void writeSaves(const TempGameDir& dir, const std::vector<SaveOnDisk>& saves)
{
    std::string list = std::to_string(saves.size()) + "\n";
    for (const SaveOnDisk& save : saves) {
        list += save.name + "\n";
        const std::string folder = "Files/saves/" + save.name + "/";
        dir.writeFile(folder + "text.data", "current_room=" + save.currentRoom + "\nsave_name=" + save.name + "\n");
        dir.writeFile(folder + "number.data", "current_player_x=3\n");
        dir.writeFile(folder + "meta.data", std::to_string(save.day) + " " + std::to_string(save.month) + " " +
                                                std::to_string(save.year) + "\n" + std::to_string(save.playSeconds));
        sf::Image picture;
        picture.create(8, 6, sf::Color(20, 40, 60));
        picture.saveToFile((dir.path() / (folder + "thumbnail.png")).string());
    }
    dir.writeFile("Files/saves/saves.txt", list);
}

// A headless game that is `theGame` while it lives; each key is tapped (pressed and let go) in a frame of its own.
class RunningGame {
public:
    explicit RunningGame(std::unique_ptr<Scene> first) { game.start(std::move(first)); }
    ~RunningGame() { theGame = nullptr; }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    void press(std::initializer_list<sf::Keyboard::Key> keys)
    {
        for (sf::Keyboard::Key key : keys)
            game.frame({keyEvent(key), keyEvent(key, sf::Event::KeyReleased)}, 0.01f);
    }
    void idle(float seconds) { game.frame({}, seconds); }

    template <class SceneKind>
    SceneKind* top() const
    {
        return game.stack().empty() ? nullptr : dynamic_cast<SceneKind*>(game.stack().back().get());
    }

    Game game{Game::Headless{}};
};

// Whatever currentSave points to when the test ends is deleted (the save screen replaces it by new ones).
class CurrentSaveGuard {
public:
    CurrentSaveGuard() = default;
    ~CurrentSaveGuard()
    {
        clearCurrentSave();
    }
    CurrentSaveGuard(const CurrentSaveGuard&) = delete;
    CurrentSaveGuard& operator=(const CurrentSaveGuard&) = delete;
};
