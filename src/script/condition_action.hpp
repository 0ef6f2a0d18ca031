#pragma once
#include "script/action.hpp"
#include "script/condition_parser.hpp"
#include "script/record_place.hpp"

#include <memory>
#include <vector>

// A branch on a condition ('b'): one child action per outcome, read right after
// the record. In every update the condition picks the active child, which alone
// is drawn, updated, triggered and given keys; the set-up calls reach every child.
class ConditionAction final : public Action {
public:
    // A condition that names no known kind is reported at `place`.
    explicit ConditionAction(std::vector<std::string> recordLines, const RecordPlace& place = {});
    ~ConditionAction() override;

    void drawFront(sf::RenderTarget& target, sf::RenderStates states) const override;
    void drawBack(sf::RenderTarget& target, sf::RenderStates states) const override;
    void drawHints(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float dt) override;
    void setRoom(Room* newRoom) override;
    void setPlayer(Player* newPlayer) override;
    // Reads one child record per outcome; a condition that names no known kind reads none.
    void read(std::istream& in, DataSource::Lines& where) override;
    void addCell(int column, int row) override;
    void beforeCells() override;
    void afterCells() override;
    void ready() override;
    void trigger() override;
    void reposition() override;
    void onSceneReturn() override;
    void onKeyPressed(sf::Keyboard::Key key) override;

    std::vector<std::unique_ptr<Action>> children;
    std::unique_ptr<ConditionParser> parser;
    Action* current = nullptr;
};
