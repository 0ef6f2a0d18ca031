/*
 * Checks room ids with the shared plain-folder-name test, capped at maxLength bytes.
 */
#include "world/room_ids.hpp"

#include "base/folder_names.hpp"

// This wording must stay in step with what isPlainFolderName and maxLength actually enforce.
const char* const RoomIds::rule =
    "one folder name of at most 64 bytes: no blank, control character, \"/\" or \"\\\", not starting with \".\"";

bool RoomIds::isRoomId(const std::string& id)
{
    return FolderNames::isPlainFolderName(id, maxLength);
}
