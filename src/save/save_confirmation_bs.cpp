/*
 * Acts on the save picked on the save-selection screen: Play loads it as the current save and
 * opens the walking scene of its room; Delete removes it and replaces the screen. Whenever the
 * save cannot be played or removed, chosenSave goes back to 0 and the screen stays.
 */
#include "save/save_confirmation_bs.hpp"

#include "core/game.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "save/save_opening.hpp"
#include "save/save_popup_scene.hpp"
#include "save/save_selection_scene.hpp"
#include "state/game_variables.hpp"
#include "world/walking_scene.hpp"

#include <algorithm>
#include <memory>

namespace {
bool isListed(const std::string& name)
{
    return std::find(saveNames.begin(), saveNames.end(), name) != saveNames.end();
}
} // namespace

SaveConfirmationBS::SaveConfirmationBS(SaveSelectionScene* scene)
    : ButtonSet({"Play", "Delete"}, 420.f, 410.f, 300.f, 140.f, 0.3f), owner(scene)
{
}

void SaveConfirmationBS::onActivate(int index)
{
    // chosenSave counts from 1, with 0 for none; 0 gives -1 here, and anything past the list's end
    // also returns without acting.
    const int saveIndex = owner->chosenSave - 1;
    if (saveIndex < 0 || static_cast<std::size_t>(saveIndex) >= saveNames.size())
        return;
    // Copied by value, since deleting the save changes saveNames.
    const std::string name = saveNames[static_cast<std::size_t>(saveIndex)];
    if (index == play)
        playSave(name);
    else
        deleteChosenSave(name);
}

void SaveConfirmationBS::playSave(const std::string& name)
{
    if (!SaveOpening::canBePlayed(name)) {
        owner->chosenSave = 0;
        return;
    }
    setCurrentSave(std::make_unique<SaveGame>(name, true));
    currentSave->setNumber(1, GameVariables::coordsFromSave);
    owner->finished = true;
    owner->nextScene = std::make_unique<WalkingScene>(SaveOpening::roomToPlay(*currentSave));
}

void SaveConfirmationBS::deleteChosenSave(const std::string& name)
{
    // deleteSave leaves a save it could not remove listed and whole (and says why
    // on the error stream); the player is told on the screen, which stays.
    if (!deleteSave(name) || isListed(name)) {
        // A reported failure and a name still found in saveNames both count as not deleted.
        owner->chosenSave = 0;
        SavePopupScene::show(name, SavePopupScene::notDeleted);
        return;
    }
    if (theGame)
        theGame->removeTop = true;
    SavePopupScene::show(name, SavePopupScene::deleted);
    owner->finished = true;
    // saveList() is read after the removal, so deleting the last save leads to the main menu
    // instead of an empty save screen.
    if (saveList().empty())
        owner->nextScene = std::make_unique<MenuScene>();
    else
        owner->nextScene = std::make_unique<SaveSelectionScene>();
}
