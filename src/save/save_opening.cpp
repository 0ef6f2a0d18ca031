/*
 * Decides whether a listed save may be opened and which room play resumes in. canBePlayed is asked
 * before the save is loaded, and roomToPlay after it. Each refusal or fallback is reported through
 * DataErrors, naming the path involved.
 */
#include "save/save_opening.hpp"

#include "base/asset_files.hpp"
#include "base/data_errors.hpp"
#include "save/save_folder_names.hpp"
#include "save/save_recovery.hpp"
#include "save/save_game.hpp"
#include "state/game_variables.hpp"
#include "world/room_ids.hpp"

#include <filesystem>
#include <sstream>

const std::string SaveOpening::firstRoom = "quorvin_classroom";

bool SaveOpening::canBePlayed(const std::string& name)
{
    const std::string folder = SaveFolderNames::folderOf(name);
    std::error_code error;
    // A file or symbolic link in the folder's place counts as missing, so play never goes through
    // anything but the save's own folder.
    if (SaveRecovery::isTakenByOther(name) || !std::filesystem::is_directory(folder, error)) {
        DataErrors::report(folder, 0, "is missing; the save cannot be played");
        return false;
    }
    std::istringstream text;
    // The stream is discarded: only whether the file opens matters here.
    if (!AssetFiles::open(text, folder + "/text.data")) {
        DataErrors::report(folder + "/text.data", 0, "cannot be read; the save cannot be played");
        return false;
    }
    return true;
}

std::string SaveOpening::roomToPlay(const SaveGame& save)
{
    const std::string room = save.getText(GameVariables::currentRoom);
    if (room.empty()) {
        DataErrors::report(save.saveFolder + "text.data", 0, "names no current room; play goes on in " + firstRoom);
        return firstRoom;
    }
    if (!RoomIds::isRoomId(room)) {
        DataErrors::report(save.saveFolder + "text.data", 0, GameVariables::currentRoom + " \"" + room + "\" is not a room id (" +
                                                                 RoomIds::rule + "); play goes on in " + firstRoom);
        return firstRoom;
    }
    return room;
}
