#pragma once
#include <string>
#include <vector>

// The grid of cells a room picture is painted for, as the game itself reads it
// from the room's format.txt: its size and the code of every cell. The
// pictures are painted over this grid, so the picture and the cells the
// player collides with come from one file.
class RoomGrid {
public:
    // Reads files + "rooms/<id>/format.txt" with the game's room reader. False,
    // with the reasons on the error stream, when the file cannot be read or
    // the game finds a fault in it: a picture is never painted over a grid the
    // game would read otherwise.
    bool load(const std::string& files, const std::string& id);

    const std::string& id() const { return roomId; }
    int width() const { return columns; }
    int height() const { return rows; }
    // The cell's code in format.txt; -1 outside the grid.
    int codeAt(int column, int row) const;

private:
    std::string roomId;
    int columns = 0;
    int rows = 0;
    std::vector<int> codes;
};
