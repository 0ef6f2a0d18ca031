#pragma once
#include "base/data_errors.hpp"
#include "world/two_state_game_element.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <istream>
#include <memory>
#include <string>
#include <vector>

class Room;
class Player;

// A small scripted element of the world, read from an action record of a room
// or dialogue file: a picture on cells, a spot to talk to, a passage, a change
// of a variable or of the inventory, a branch on a condition. The base does
// nothing and keeps the record's lines; each kind overrides what it needs.
class Action : public TwoStateGameElement {
public:
    Action() = default;
    explicit Action(std::vector<std::string> recordLines) : lines(std::move(recordLines)) {}
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action() = default;

    void drawFront(sf::RenderTarget&, sf::RenderStates) const override {}
    void drawBack(sf::RenderTarget&, sf::RenderStates) const override {}
    void update(float) override {}
    // Drawn over everything else of the room, front pictures included: the interaction hints.
    virtual void drawHints(sf::RenderTarget&, sf::RenderStates) const {}

    virtual void setRoom(Room* newRoom) { room = newRoom; }
    virtual void setPlayer(Player* newPlayer) { player = newPlayer; }
    // Reads the kind's extra data that follows the record (only branches have
    // any); `lines` numbers the stream's lines for reports.
    virtual void read(std::istream&, DataSource::Lines&) {}
    virtual void addCell(int /*column*/, int /*row*/) {}
    virtual void beforeCells() {}
    virtual void afterCells() {}
    virtual void ready() {}
    virtual void trigger() {}
    virtual void reposition() {}
    virtual void onSceneReturn() {}
    virtual void onKeyPressed(sf::Keyboard::Key) {}

    Room* room = nullptr;
    Player* player = nullptr;
    std::vector<std::string> lines;
};
