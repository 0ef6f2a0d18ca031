#pragma once
#include "script/action.hpp"

#include <SFML/System/Vector2.hpp>
#include <string>
#include <vector>

// A passage to another room ('t'): walking into it for 0.2 s, with the feet on
// one of its cells or overlapping it from beside (Reach::pushesThrough),
// replaces the walking scene by one for the target room. Entering a room from that target room puts the player at the
// passage's last cell, so the way back is where the player arrives.
class TeleportAction final : public Action {
public:
    explicit TeleportAction(std::vector<std::string> recordLines);

    // The exit timer.
    void update(float dt) override;
    void addCell(int column, int row) override;
    // The arrival.
    void afterCells() override;

    int dx = 0;
    int dy = 0;
    std::vector<sf::Vector2i> actionCells;
    std::string targetRoom;
    float standTime = 0.f;

    static constexpr float exitTime = 0.2f;

private:
    bool pushingOut(const sf::Vector2i& cell) const;
    void leaveRoom();
};
