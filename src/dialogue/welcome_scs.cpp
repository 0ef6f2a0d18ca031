#include "dialogue/welcome_scs.hpp"

#include "core/data_errors.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_game.hpp"
#include "world/walking_scene.hpp"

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
        nextScene = new MenuScene();
        return;
    }
    currentSave->setNumber(1, "coords_from_save");
    currentSave->setText("current_room", firstRoom);
    currentSave->setNumber(500, "current_player_x");
    currentSave->setNumber(600, "current_player_y");
    currentSave->setNumber(0, "current_player_rot");
    currentSave->write();
    nextScene = new WalkingScene(firstRoom);
}
