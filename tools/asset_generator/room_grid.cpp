#include "room_grid.hpp"

#include "world/room.hpp"

#include <fstream>
#include <iostream>
#include <sstream>

bool RoomGrid::load(const std::string& files, const std::string& id)
{
    const std::string path = files + "rooms/" + id + "/format.txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "asset_generator: " << path << ": cannot be read\n";
        return false;
    }
    // The game reports what it finds wrong on the error stream and goes on with
    // what it could read; here any such report refuses the room.
    std::ostringstream reports;
    std::streambuf* const errors = std::cerr.rdbuf(reports.rdbuf());
    const Room room(id, in, path);
    std::cerr.rdbuf(errors);
    if (!reports.str().empty()) {
        std::cerr << reports.str() << "asset_generator: " << path << ": the room file has faults\n";
        return false;
    }
    roomId = id;
    columns = room.width;
    rows = room.height;
    codes.assign(room.cells.begin(), room.cells.end());
    return true;
}

int RoomGrid::codeAt(int column, int row) const
{
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return -1;
    return codes[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)];
}
