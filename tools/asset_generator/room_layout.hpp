#pragma once
#include <string>
#include <vector>

// What a room picture was drawn for: one character per cell, row by row, and
// the collision shape each character stands for. The room's format.txt must
// give every cell the same shape, so that the player collides with exactly
// what the picture shows.
struct RoomLayout {
    std::string id;
    std::vector<std::string> rows;
    std::string shapeKeys;  // characters ...
    std::vector<int> shapes;  // ... and the shape of each

    int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
    int height() const { return static_cast<int>(rows.size()); }
    char at(int column, int row) const;
    int shapeAt(int column, int row) const;
};

// Compares the grid of files + "rooms/<id>/format.txt" with the layout. A room
// file that is not there yet is no error (the pictures can be drawn on their
// own); a file whose grid disagrees with the picture is reported and false.
bool checkRoomGrid(const std::string& files, const RoomLayout& layout);
