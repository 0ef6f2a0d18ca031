/*
 * Reads a passage's target room and push direction from its record and collects its cells. On
 * entry, it places the player at the last cell when arriving from the target room. Each update
 * checks whether the player pushes through any cell in that direction. An unbroken push lasting
 * exitTime seconds queues a walking scene for the target and marks the current scene for removal.
 * previousRoomId is written on leaving and compared with targetRoom on arrival.
 */
#include "script/teleport_action.hpp"

#include "audio/sound_board.hpp"
#include "core/game.hpp"
#include "save/save_game.hpp"
#include "state/game_variables.hpp"
#include "world/player.hpp"
#include "world/reach.hpp"
#include "world/room.hpp"
#include "world/room_ids.hpp"
#include "world/walking_scene.hpp"

#include <memory>

TeleportAction::TeleportAction(std::vector<std::string> recordLines) : Action(std::move(recordLines))
{
    if (!lines.empty())
        targetRoom = lines[0];
    const std::string direction = lines.size() >= 2 ? lines[1] : std::string();
    // Example: "-x" gives dx = -1 and dy = 0; "x", "+y" or an empty line give dy = 1, and a
    // leading '-' negates it.
    if (direction.size() >= 2 && direction[1] == 'x')
        dx = 1;
    else
        dy = 1;
    if (!direction.empty() && direction[0] == '-') {
        dx = -dx;
        dy = -dy;
    }
}

void TeleportAction::addCell(int column, int row)
{
    actionCells.emplace_back(column, row);
}

void TeleportAction::afterCells()
{
    if (!player || actionCells.empty() || previousRoomId.empty() || previousRoomId != targetRoom)
        return;
    // A save being resumed places the player itself.
    if (currentSave && currentSave->getNumber(GameVariables::coordsFromSave) != 0)
        return;
    const sf::Vector2i& arrival = actionCells.back();
    player->x = static_cast<float>(arrival.x) + Player::arrivalX;
    player->y = static_cast<float>(arrival.y) + Player::arrivalY;
}

bool TeleportAction::pushingOut(const sf::Vector2i& cell) const
{
    return room && Reach::pushesThrough(*room, player->x, player->y, player->walking, cell, {dx, dy});
}

void TeleportAction::update(float dt)
{
    if (!player)
        return;
    for (const sf::Vector2i& cell : actionCells) {
        if (pushingOut(cell)) {
            standTime += dt;
            if (standTime >= exitTime)
                leaveRoom();
            return;
        }
    }
    // Any update without a push resets the timer, so the push must be unbroken.
    standTime = 0.f;
}

void TeleportAction::leaveRoom()
{
    // One scene waits to be placed at a time: another passage already leaving wins.
    if (!theGame || theGame->pendingScene)
        return;
    // A target that is no room id (reported when the record was read) leads nowhere.
    if (!RoomIds::isRoomId(targetRoom))
        return;
    // Set before the new scene is built, so the next room's afterCells can match it against its
    // passages.
    previousRoomId = room ? room->id : std::string();
    theGame->pendingScene = std::make_unique<WalkingScene>(targetRoom);
    SoundBoard::play(SoundEffect::Door);
    theGame->removeTop = true;
}
