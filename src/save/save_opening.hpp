#pragma once
#include <string>

class SaveGame;

// The rules for playing a listed save: whether it can be played at all, and
// the room it goes on in. The save screen only asks them.
class SaveOpening final {
public:
    // Where a save that names no usable room goes on.
    static const std::string firstRoom;

    // A save is played only when its folder is there and its text variables can
    // be read: a save without them would start nowhere, with an empty
    // inventory. Says why on the error stream when it cannot.
    static bool canBePlayed(const std::string& name);

    // The room the save goes on in: its current_room, or firstRoom when it
    // names none or names no room id (such a name is never played into: it
    // could name a folder outside the rooms folder). Says why on the error stream.
    static std::string roomToPlay(const SaveGame& save);
};
