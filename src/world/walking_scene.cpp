#include "world/walking_scene.hpp"

#include "base/data_errors.hpp"
#include "audio/sound_board.hpp"
#include "base/keyboard.hpp"
#include "inventory/inventory_scene.hpp"
#include "menu/pause_menu_scene.hpp"
#include "save/save_game.hpp"
#include "script/action.hpp"
#include "state/game_variables.hpp"
#include "world/cell_shape.hpp"
#include "world/player.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <memory>

std::string previousRoomId;

namespace {
// A position outside the grid (a save written by hand, or one clamped from a
// huge number) would leave the player where no key moves them. Such a position
// is reported, and the player is put on the first cell (row by row) that is
// walkable all over, standing as a passage's arrival does; the next save
// writes the new place.
void keepPlayerInRoom(Player& player, const Room& room)
{
    // Written so that a position that is not a number is outside too.
    if (player.x >= 0.f && player.x < static_cast<float>(room.width) && player.y >= 0.f &&
        player.y < static_cast<float>(room.height))
        return;
    int column = 0;
    int row = 0;
    bool found = false;
    for (int r = 0; r < room.height && !found; ++r)
        for (int c = 0; c < room.width && !found; ++c)
            if (room.shapeAt(c, r) == CellShapes::number(CellShape::Open)) {
                column = c;
                row = r;
                found = true;
            }
    const std::string origin = currentSave ? currentSave->saveFolder + "number.data" : room.folder;
    DataErrors::report(origin, 0,
                       "the position (" + std::to_string(player.x) + ", " + std::to_string(player.y) +
                           ") lies outside room " + room.id + " (" + std::to_string(room.width) + " x " +
                           std::to_string(room.height) + " cells); the player is placed on cell (" +
                           std::to_string(column) + ", " + std::to_string(row) + ")");
    player.x = static_cast<float>(column) + Player::arrivalX;
    player.y = static_cast<float>(row) + Player::arrivalY;
}
}

WalkingScene::WalkingScene(const std::string& roomId)
{
    inThumbnail = true;
    // Recorded before the room is read, so a room that fails to load is still the current one.
    if (currentSave)
        currentSave->setText(GameVariables::currentRoom, roomId);
    room = std::make_unique<Room>(roomId);
    player = std::make_unique<Player>(*room);
    room->prepareActions(player.get());
    keepPlayerInRoom(*player, *room);
    SoundBoard::enterRoom(roomId);
    keysBefore = Keyboard::pressesSoFar();
}

WalkingScene::~WalkingScene()
{
    player.reset();
    room.reset();
}

void WalkingScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    // The composed picture must not show a front picture under the player.
    room->keepClearOf(player->drawnArea());
    room->drawBack(target, states);
    target.draw(*player, states);
    room->drawFront(target, states);
}

bool WalkingScene::coversWindow(const sf::RenderTarget& target) const
{
    return room->pictureCovers(target, transform);
}

void WalkingScene::update(float dt)
{
    // A menu asked for by this frame's keys came first: the room stands still,
    // so no passage leaves it and strands the menu under the next room.
    if (nextScene)
        return;
    // An emote over the player's head shows only while an action asks for it again this frame.
    player->emote = 0;
    room->update(dt);
    player->update(dt);
}

void WalkingScene::onReturn()
{
    room->forEachAction([](Action& action) { action.onSceneReturn(); });
    keysBefore = Keyboard::pressesSoFar();
}

void WalkingScene::onKeyPressed(sf::Keyboard::Key key)
{
    // Keys act once: a held key's repeats, and a press that began before the
    // room was shown again (the Z that closed a dialogue), do nothing here.
    if (Keyboard::isRepeat(key) || !Keyboard::pressedSince(key, keysBefore))
        return;
    if (key == sf::Keyboard::C) {
        openInventory();
        return;
    }
    if (key == sf::Keyboard::Escape) {
        openPauseMenu();
        return;
    }
    room->forEachAction([key](Action& action) { action.onKeyPressed(key); });
}

void WalkingScene::onFocusLost()
{
    openPauseMenu();
}

void WalkingScene::openInventory()
{
    if (nextScene)
        return;
    nextScene = std::make_unique<InventoryScene>();
    SoundBoard::play(SoundEffect::InventoryOpen);
}

void WalkingScene::openPauseMenu()
{
    if (nextScene)
        return;
    nextScene = std::make_unique<PauseMenuScene>();
    SoundBoard::play(SoundEffect::PauseOpen);
}
