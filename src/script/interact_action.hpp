#pragma once
#include "script/action.hpp"
#include "script/record_place.hpp"

#include <SFML/System/Vector2.hpp>
#include <optional>
#include <vector>

// A spot the player can talk to ('a'): its record's lines are a dialogue
// sequence. While the player stands on a cell beside one of its cells and faces
// it (Reach::reachedCell), the interaction hint shows over that cell; Z or
// Enter then opens a speech box with the sequence above the walking scene.
class InteractAction final : public Action {
public:
    using Action::Action;
    // Remembers the record's file and line, so that the dialogue's reports name them.
    InteractAction(std::vector<std::string> recordLines, const RecordPlace& place);

    void update(float dt) override;
    // The hint, standing on the top edge of the cell the player reaches, in the middle.
    void drawHints(sf::RenderTarget& target, sf::RenderStates states) const override;
    void addCell(int column, int row) override;
    void trigger() override;
    void onKeyPressed(sf::Keyboard::Key key) override;

    std::vector<sf::Vector2i> actionCells;
    // The file of the record and the file line of its first dialogue line;
    // empty when it was not read from a file.
    std::string sourceFile;
    int sourceLine = 1;
    // The cell of this spot over which the hint shows, as found by the latest update; none while out of reach.
    std::optional<sf::Vector2i> hintCell;

private:
    // The cell of this spot that the player reaches where it stands now, if any.
    std::optional<sf::Vector2i> reachedCell() const;
};
