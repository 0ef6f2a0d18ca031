#include "menu/ending_bs.hpp"

#include "menu/ending_scene.hpp"
#include "menu/main_menu_exit.hpp"

EndingBS::EndingBS(EndingScene* scene)
    : ButtonSet({"Yes, play on", "Main menu"}, 300.f, 452.f, 200.f, 100.f, 0.2f), owner(scene)
{
}

void EndingBS::onActivate(int index)
{
    switch (index) {
    case playOn:
        owner->finished = true;
        break;
    case mainMenu:
        owner->confirming = MainMenuExit::leaveOrAsk(*owner);
        break;
    default:
        break;
    }
}

EndingConfirmationBS::EndingConfirmationBS(EndingScene* scene)
    : ButtonSet({"Save and leave", "Don't save"}, 300.f, 452.f, 200.f, 100.f, 0.2f), owner(scene)
{
}

void EndingConfirmationBS::onActivate(int index)
{
    // A save that did not reach the disk keeps the player on the end screen,
    // with the question still open.
    if (MainMenuExit::saveIfAsked(index == saveAndLeave))
        owner->leaveToMainMenu();
}
