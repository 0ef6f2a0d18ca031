#pragma once
// Rooms written as text with a player standing in them, for the tests of the action kinds.
#include "world/player.hpp"
#include "world/room.hpp"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

// The format text of a width x height grid whose cells carry code 0 except
// those listed ((column, row) -> code), followed by the given cell type records.
inline std::string gridText(int width, int height, const std::map<std::pair<int, int>, int>& codes,
                            const std::string& records)
{
    std::string text = std::to_string(height) + " " + std::to_string(width) + "\n";
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const auto found = codes.find({column, row});
            text += std::to_string(found == codes.end() ? 0 : found->second) + " ";
        }
        text += "\n";
    }
    return text + records;
}

// A room read from text, with a player in it and its actions prepared.
struct PreparedRoom {
    PreparedRoom(const std::string& format, const std::string& id = "here")
    {
        std::istringstream in(format);
        room = std::make_unique<Room>(id, in, "format.txt");
        player = std::make_unique<Player>(*room);
        room->prepareActions(player.get());
    }

    // The first action of a cell code.
    template <class Kind>
    Kind& action(int code, std::size_t index = 0)
    {
        return dynamic_cast<Kind&>(*room->cellTypes.at(static_cast<std::size_t>(code)).actions.at(index));
    }

    // Puts the player's feet at (x, y) walking in direction (dx, dy), each -1, 0 or 1;
    // a straight walk also turns the player that way.
    void walk(float x, float y, int dx, int dy)
    {
        player->x = x;
        player->y = y;
        player->walking = sf::Vector2i(dx, dy);
        player->moving = dx != 0 || dy != 0;
        static const sf::Vector2i rows[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        for (int row = 0; row < 4; ++row)
            if (rows[row] == player->walking)
                player->setFrame(row, 0);
    }

    std::unique_ptr<Room> room;
    std::unique_ptr<Player> player;
};
