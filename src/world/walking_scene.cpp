#include "world/walking_scene.hpp"

#include "core/keyboard.hpp"
#include "inventory/inventory_scene.hpp"
#include "menu/pause_menu_scene.hpp"
#include "save/save_game.hpp"
#include "script/action.hpp"
#include "world/player.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

std::string previousRoomId;

WalkingScene::WalkingScene(const std::string& roomId)
{
    inThumbnail = true;
    // Recorded before the room is read, so a room that fails to load is still the current one.
    if (currentSave)
        currentSave->setText("current_room", roomId);
    room = std::make_unique<Room>(roomId);
    player = std::make_unique<Player>(*room);
    room->prepareActions(player.get());
    keysBefore = Keyboard::pressesSoFar();
}

WalkingScene::~WalkingScene()
{
    player.reset();
    room.reset();
}

void WalkingScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    room->drawBack(target, states);
    target.draw(*player, states);
    room->drawFront(target, states);
}

void WalkingScene::update(float dt)
{
    // A menu asked for by this frame's keys came first: the room stands still,
    // so no passage leaves it and strands the menu under the next room.
    if (nextScene)
        return;
    // The interaction hint shows only while an action asks for it again this frame.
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
    nextScene = new InventoryScene;
}

void WalkingScene::openPauseMenu()
{
    if (nextScene)
        return;
    nextScene = new PauseMenuScene;
}
