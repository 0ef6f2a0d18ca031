#pragma once
#include "script/action.hpp"
#include "script/record_place.hpp"

#include <SFML/System/Vector2.hpp>
#include <vector>

// A spot the player can talk to ('a'): its record's lines are a dialogue
// sequence. While the player stands against one of its cells and looks at it,
// the interaction hint shows above the player's head; Z or Enter then opens a
// speech box with the sequence above the walking scene.
class InteractAction final : public Action {
public:
    using Action::Action;
    // Remembers the record's file and line, so that the dialogue's reports name them.
    InteractAction(std::vector<std::string> recordLines, const RecordPlace& place);

    void update(float dt) override;
    void addCell(int column, int row) override;
    void trigger() override;
    void onKeyPressed(sf::Keyboard::Key key) override;

    std::vector<sf::Vector2i> actionCells;
    // The file of the record and the file line of its first dialogue line;
    // empty when it was not read from a file.
    std::string sourceFile;
    int sourceLine = 1;

private:
    // The player looks at the cell and the look point is not walkable: something solid stands there.
    bool lookedAt(const sf::Vector2i& cell) const;
};
