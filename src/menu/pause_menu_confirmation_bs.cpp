#include "menu/pause_menu_confirmation_bs.hpp"

#include "menu/main_menu_exit.hpp"
#include "menu/pause_menu_scene.hpp"

PauseMenuConfirmationBS::PauseMenuConfirmationBS(PauseMenuScene* scene)
    : ButtonSet({"Save and leave", "Don't save"}, 300.f, 300.f, 200.f, 100.f, 0.2f), owner(scene)
{
}

void PauseMenuConfirmationBS::onActivate(int index)
{
    // A save that did not reach the disk keeps the question open.
    if (MainMenuExit::saveIfAsked(index == saveAndLeave))
        owner->leaveToMainMenu();
}
