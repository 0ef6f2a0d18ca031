#pragma once
#include "base/keyboard.hpp"
#include "scene/video_like_scene.hpp"

#include <memory>
#include <string>

class Player;
class Room;

// The id of the room the player left through the latest passage; empty until
// the first one. The passages of the next room read it to place the player at
// the matching entrance.
extern std::string previousRoomId;

// The scene in which the game is played: one room, the player walking in it
// and the room's actions. It records the room as "current_room", orders the
// update (actions before the player) and the drawing (back layer, player,
// front layer), hands keys to the actions, and opens the inventory (C) or the
// pause menu (Escape, focus loss) above itself. Changing rooms replaces the
// whole scene.
class WalkingScene final : public VideoLikeScene {
public:
    explicit WalkingScene(const std::string& roomId);
    ~WalkingScene() override;

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float dt) override;
    void onReturn() override;
    void onKeyPressed(sf::Keyboard::Key key) override;
    void onFocusLost() override;
    bool coversWindow(const sf::RenderTarget& target) const override;

    Room& currentRoom() { return *room; }
    Player& currentPlayer() { return *player; }

private:
    // The one place each screen above the walking scene is opened. A second
    // request while one is still waiting to be placed is ignored.
    void openInventory();
    void openPauseMenu();

    std::unique_ptr<Player> player;
    std::unique_ptr<Room> room;
    // Presses noted when the room was last shown (built, or returned to).
    Keyboard::PressNumber keysBefore = 0;
};
