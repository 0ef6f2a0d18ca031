#pragma once
#include "script/action.hpp"

#include <SFML/System/Vector2.hpp>
#include <vector>

// A spot the player can talk to ('a'): its record's lines are a dialogue
// sequence. While the player stands against one of its cells and looks at it,
// the interaction hint shows above the player's head; Z or Enter then opens a
// speech box with the sequence above the walking scene.
class InteractAction final : public Action {
public:
    using Action::Action;

    void update(float dt) override;
    void addCell(int column, int row) override;
    void trigger() override;
    void onKeyPressed(sf::Keyboard::Key key) override;

    std::vector<sf::Vector2i> actionCells;

private:
    // The player looks at the cell and the look point is not walkable: something solid stands there.
    bool lookedAt(const sf::Vector2i& cell) const;
};
