#include "save/save_confirmation_bs.hpp"

#include "core/asset_files.hpp"
#include "core/data_errors.hpp"
#include "core/game.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_folder_writer.hpp"
#include "save/save_game.hpp"
#include "save/save_list.hpp"
#include "save/save_popup_scene.hpp"
#include "save/save_selection_scene.hpp"
#include "state/game_variables.hpp"
#include "world/room_ids.hpp"
#include "world/walking_scene.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Where a save that names no room goes on.
const std::string firstRoom = "quorvin_classroom";

bool isListed(const std::string& name)
{
    return std::find(saveNames.begin(), saveNames.end(), name) != saveNames.end();
}

// A save is played only when its folder is there and its text variables can
// be read: a save without them would start nowhere, with an empty inventory.
bool canBeLoaded(const std::string& name)
{
    const std::string folder = SaveFolderWriter::folderOf(name);
    std::error_code error;
    if (SaveFolderWriter::isTakenByOther(name) || !std::filesystem::is_directory(folder, error)) {
        DataErrors::report(folder, 0, "is missing; the save cannot be played");
        return false;
    }
    std::istringstream text;
    if (!AssetFiles::open(text, folder + "/text.data")) {
        DataErrors::report(folder + "/text.data", 0, "cannot be read; the save cannot be played");
        return false;
    }
    return true;
}
}

SaveConfirmationBS::SaveConfirmationBS(SaveSelectionScene* scene)
    : ButtonSet({"Play", "Delete"}, 420.f, 410.f, 300.f, 140.f, 0.3f), owner(scene)
{
}

void SaveConfirmationBS::onActivate(int index)
{
    const int saveIndex = owner->chosenSave - 1;
    if (saveIndex < 0 || static_cast<std::size_t>(saveIndex) >= saveNames.size())
        return;
    const std::string name = saveNames[static_cast<std::size_t>(saveIndex)];
    if (index == play)
        playSave(name);
    else
        deleteChosenSave(name);
}

void SaveConfirmationBS::playSave(const std::string& name)
{
    if (!canBeLoaded(name)) {
        owner->chosenSave = 0;
        return;
    }
    delete currentSave;
    currentSave = new SaveGame(name, true);
    currentSave->setNumber(1, GameVariables::coordsFromSave);
    std::string room = currentSave->getText(GameVariables::currentRoom);
    if (room.empty()) {
        DataErrors::report(currentSave->saveFolder + "text.data", 0, "names no current room; play goes on in " + firstRoom);
        room = firstRoom;
    } else if (!RoomIds::isRoomId(room)) {
        // Never played into: it could name a folder outside the rooms folder.
        DataErrors::report(currentSave->saveFolder + "text.data", 0, "current_room \"" + room + "\" is not a room id (" +
                                                                        RoomIds::rule + "); play goes on in " + firstRoom);
        room = firstRoom;
    }
    owner->finished = true;
    owner->nextScene = new WalkingScene(room);
}

void SaveConfirmationBS::deleteChosenSave(const std::string& name)
{
    // deleteSave leaves a save it could not remove listed and whole (and says why
    // on the error stream); the player is told on the screen, which stays.
    if (!deleteSave(name) || isListed(name)) {
        owner->chosenSave = 0;
        SavePopupScene::show(name, SavePopupScene::notDeleted);
        return;
    }
    if (theGame)
        theGame->removeTop = true;
    SavePopupScene::show(name, SavePopupScene::deleted);
    owner->finished = true;
    if (saveList().empty())
        owner->nextScene = new MenuScene;
    else
        owner->nextScene = new SaveSelectionScene;
}
