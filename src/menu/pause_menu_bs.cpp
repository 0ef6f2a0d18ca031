#include "menu/pause_menu_bs.hpp"

#include "menu/main_menu_exit.hpp"
#include "menu/pause_menu_scene.hpp"
#include "save/save_game.hpp"
#include "save/save_popup_scene.hpp"

PauseMenuBS::PauseMenuBS(PauseMenuScene* scene)
    : ButtonSet({"Resume", "Save", "Main Menu"}, 300.f, 200.f, 200.f, 200.f, 0.5f), owner(scene)
{
}

void PauseMenuBS::onActivate(int index)
{
    switch (index) {
    case resume:
        owner->finished = true;
        owner->nextScene.reset();
        break;
    case save:
        // Only a write that reached the disk is announced; a failed one was
        // reported on the error stream.
        if (MainMenuExit::writeCurrentSave())
            SavePopupScene::show(currentSave->saveName, SavePopupScene::saved);
        break;
    case mainMenu:
        owner->confirming = MainMenuExit::leaveOrAsk(*owner);
        break;
    default:
        break;
    }
}
