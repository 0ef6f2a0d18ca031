// The helper the fault tests kill: in the current folder it plays a headless
// game in the classroom and saves without pause (three saves in turn, and now
// and then a new save that is deleted again) until it is killed, or until
// --seconds have passed. It never stops on its own in the middle of a save.
// With --operation=write|create|delete|start and --kill-at=N it instead runs
// that one operation of tests/faults/save_steps.hpp and kills itself (SIGKILL)
// right before its N-th disk step.
#include "core/game.hpp"
#include "faults/save_steps.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "world/walking_scene.hpp"

#include <SFML/System/Clock.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    float seconds = 60.f;
    std::string tag = "0";
    std::string operationName;
    long killAt = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--seconds=", 0) == 0)
            seconds = std::stof(arg.substr(10));
        else if (arg.rfind("--tag=", 0) == 0)
            tag = arg.substr(6);
        else if (arg.rfind("--operation=", 0) == 0)
            operationName = arg.substr(12);
        else if (arg.rfind("--kill-at=", 0) == 0)
            killAt = std::stol(arg.substr(10));
    }
    if (!operationName.empty()) {
        saveSteps::Operation operation;
        if (!saveSteps::operationNamed(operationName, operation)) {
            std::cerr << "save_loop: no operation called " << operationName << "\n";
            return 2;
        }
        saveSteps::runOperation(operation, killAt, SaveDisk::Fault::kill);
        std::cout << "save_loop: step " << killAt << " was never reached\n";
        return 0;
    }

    Game game(Game::Headless{});
    game.start(std::make_unique<WalkingScene>("quorvin_classroom"));
    game.frame({}, 0.02f);

    saveList();
    std::vector<std::unique_ptr<SaveGame>> saves;
    for (const char* name : {"one", "two", "three"}) {
        const bool listed = !isAcceptableSaveName(name);
        saves.push_back(std::make_unique<SaveGame>(name, listed));
    }

    sf::Clock clock;
    for (long i = 0; clock.getElapsedTime().asSeconds() < seconds; ++i) {
        SaveGame& save = *saves[static_cast<std::size_t>(i % 3)];
        currentSave = &save;
        save.setNumber(static_cast<std::int32_t>(i), "counter");
        save.setText("note", std::string(static_cast<std::size_t>(i % 40), 'x'));
        save.write();
        if (i % 4 == 3) {
            const std::string scratch = "s" + tag + "_" + std::to_string(i);
            if (isAcceptableSaveName(scratch)) {
                SaveGame created(scratch, false);
                currentSave = &created;
                deleteSave(scratch);
                currentSave = &save;
            }
        }
        game.frame({}, 0.02f);
    }
    currentSave = nullptr;
    std::cout << "save_loop: time is up\n";
    return 0;
}
