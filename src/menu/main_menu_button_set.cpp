#include "menu/main_menu_button_set.hpp"

#include "dialogue/welcome_scs.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_list.hpp"
#include "save/save_selection_scene.hpp"

#include <memory>

namespace {
const sf::Color greyCaption(120, 120, 120, 255);
}

MainMenuButtonSet::MainMenuButtonSet(MenuScene* menu)
    : ButtonSet({"Continue", "New Game", "Quit"}, 225.f, 175.f, 350.f, 300.f, 0.5f), owner(menu)
{
    const std::size_t saves = saveList().size();
    if (saves == 0) {
        buttons[0].enabled = false;
        buttons[0].label.setFillColor(greyCaption);
        select(1);
    }
    // A new game is offered only while a slot is free, and never while the list
    // cannot be read (it could not name the new save).
    if (saves >= saveSlotCount || saveListState() == SaveListState::unreadable) {
        buttons[1].enabled = false;
        buttons[1].label.setFillColor(greyCaption);
    }
}

void MainMenuButtonSet::onActivate(int index)
{
    // The first choice of a frame stands: later keys of the same frame (events go
    // to the scene that was on top when the frame began) must not replace, and so
    // lose, the scene it asked for.
    if (owner->finished)
        return;
    owner->finished = true;
    switch (index) {
    case 0:
        owner->nextScene = std::make_unique<SaveSelectionScene>();
        break;
    case 1:
        owner->nextScene = std::make_unique<WelcomeSCS>("welcome");
        break;
    default:
        break;
    }
}
