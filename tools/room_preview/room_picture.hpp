#pragma once
#include "preview_options.hpp"

#include <memory>
#include <string>

class Room;

// A room built by the game's own Room class from a Files folder, with its
// actions prepared as the walking scene prepares them (pictures loaded and
// placed for a camera at the room's top-left corner) and each branch showing
// the child that the current variables select. No player stands in it.
class PreviewRoom final {
public:
    // Null, with `error` set, when the room file cannot be opened.
    static std::unique_ptr<PreviewRoom> build(const PreviewOptions& options, std::string& error);
    ~PreviewRoom();

    Room& room() { return *built; }
    const Room& room() const { return *built; }

private:
    PreviewRoom() = default;
    std::unique_ptr<Room> built;
};

// Draws the room (back layer, then front layer) onto a picture of its drawn
// size, 4 times the room picture (or 64 units a cell without a picture), with
// the overlay when asked, and writes it as PNG. False with `error` set on failure.
bool drawRoomPicture(const PreviewRoom& preview, const PreviewOptions& options, std::string& error);
