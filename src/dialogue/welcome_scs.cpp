/*
 * Sets up a new game once the opening sequence ends, or reports a data error and returns to the
 * main menu when the sequence named no save.
 */
#include "dialogue/welcome_scs.hpp"

#include "base/data_errors.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_game.hpp"
#include "state/game_variables.hpp"
#include "world/walking_scene.hpp"

#include <memory>

namespace {
const char* const firstRoom = "quorvin_classroom";
}

WelcomeSCS::WelcomeSCS(const std::string& name) : SpeechCutScene(name), sequenceName(name)
{
}

void WelcomeSCS::onSequenceEnd()
{
    if (!currentSave) {
        DataErrors::report(sequencePath(sequenceName), 0,
                           "the opening ended without naming a save; back to the main menu");
        nextScene = std::make_unique<MenuScene>();
        return;
    }
    // The start values go into the save before write(), so the file on disk already holds the
    // first room and position.
    currentSave->setNumber(1, GameVariables::coordsFromSave);
    currentSave->setText(GameVariables::currentRoom, firstRoom);
    currentSave->setNumber(500, GameVariables::playerX);
    currentSave->setNumber(600, GameVariables::playerY);
    currentSave->setNumber(0, GameVariables::playerFacing);
    currentSave->write();
    nextScene = std::make_unique<WalkingScene>(firstRoom);
}
