#include "world/room_ids.hpp"

const char* const RoomIds::rule =
    "one folder name of at most 64 bytes: no blank, control character, \"/\" or \"\\\", not starting with \".\"";

bool RoomIds::isRoomId(const std::string& id)
{
    // A leading "." also refuses "." and "..", the names that are no folder of their own.
    if (id.empty() || id.size() > maxLength || id[0] == '.')
        return false;
    for (const char c : id) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 127 || c == '/' || c == '\\')
            return false;
    }
    return true;
}
