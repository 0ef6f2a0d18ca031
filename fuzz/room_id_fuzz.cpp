// Room ids: the input is the "current_room" a save names (written into the
// save's text.data as it stands, so it may also hold line breaks and anything
// else). The save is loaded, and the room it names is entered as the game
// enters a room, or refused.
//
// What it proves: a room id reaches only one folder directly under
// "Files/rooms/" whose name has a save name's shape. The work folder holds one
// true room and, everywhere an id could lead otherwise (the folders above,
// beside and below "Files/rooms/", hidden and overlong folder names, the rooms
// folder itself), a decoy room of a size no true room has: a room of that size
// means the id reached outside, and the fuzzer stops on it.
#include "fuzz_support.hpp"

#include "world/room.hpp"
#include "world/room_ids.hpp"

#include <filesystem>
#include <fstream>
#include <memory>

namespace {
namespace fs = std::filesystem;

constexpr int decoyRows = 5;
constexpr int decoyColumns = 7;

void writeRoom(const fs::path& folder, int rows, int columns)
{
    fs::create_directories(folder);
    std::ofstream out(folder / "format.txt", std::ios::binary | std::ios::trunc);
    out << rows << ' ' << columns << '\n';
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            out << " 0";
        out << '\n';
    }
}

void layOut()
{
    writeRoom("Files/rooms/hall", 2, 3);
    for (const char* decoy : {".", "Files", "Files/rooms", "Files/rooms/hall/inner", "Files/rooms/.hidden",
                              "Files/rooms/.hall.new", "Files/saves",
                              "Files/saves/r", "outside/evilroom", "Files/rooms/with blank"})
        writeRoom(decoy, decoyRows, decoyColumns);
    // One letter longer than a room id may be.
    writeRoom("Files/rooms/" + std::string(RoomIds::maxLength + 1, 'r'), decoyRows, decoyColumns);
    fs::create_directories("Files/saves/r");
}

// The room the game would enter for this id, or null when it refuses the id.
std::unique_ptr<Room> enter(const std::string& roomId)
{
    return std::make_unique<Room>(roomId);
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static const bool laidOut = (layOut(), true);
    (void)laidOut;
    {
        std::ofstream text("Files/saves/r/text.data", std::ios::binary | std::ios::trunc);
        text << "save_name=r\ncurrent_room=" << fuzz::text(data, size) << '\n';
    }
    SaveGame save("r", true);
    const std::string roomId = save.getText("current_room");
    const std::unique_ptr<Room> room = enter(roomId);
    if (room && room->height == decoyRows && room->width == decoyColumns)
        __builtin_trap();  // the id led outside the rooms folder, or to a folder no room may have
    return 0;
}
