#include "script/interact_action.hpp"

#include "core/game.hpp"
#include "dialogue/speech_box_scene.hpp"
#include "world/player.hpp"
#include "world/room.hpp"

namespace {
constexpr int hintEmote = 1;
}

InteractAction::InteractAction(std::vector<std::string> recordLines, const RecordPlace& place)
    : Action(std::move(recordLines)), sourceFile(place.path())
{
    const int recordLine = place.line();
    if (recordLine > 0)
        sourceLine = recordLine + 1;
}

void InteractAction::addCell(int column, int row)
{
    actionCells.emplace_back(column, row);
}

bool InteractAction::lookedAt(const sf::Vector2i& cell) const
{
    if (!player || !room)
        return false;
    return static_cast<int>(player->lookX) == cell.x && static_cast<int>(player->lookY) == cell.y &&
           !room->isWalkable(player->lookX, player->lookY);
}

void InteractAction::update(float)
{
    if (!player)
        return;
    for (const sf::Vector2i& cell : actionCells)
        if (lookedAt(cell))
            player->setEmote(hintEmote);
    player->setEmote(0);
}

void InteractAction::onKeyPressed(sf::Keyboard::Key key)
{
    if (key != sf::Keyboard::Z && key != sf::Keyboard::Enter)
        return;
    for (const sf::Vector2i& cell : actionCells) {
        if (lookedAt(cell)) {
            trigger();
            return;
        }
    }
}

void InteractAction::trigger()
{
    // One scene waits to be placed at a time; a second request in the same frame is dropped.
    if (!theGame || theGame->pendingScene)
        return;
    SequenceOrigin origin;
    if (!sourceFile.empty()) {
        origin.source = sourceFile;
        origin.firstLine = sourceLine;
    } else {
        origin.source = (room ? room->folder + "format.txt" : std::string("dialogue")) + ", interaction record";
    }
    theGame->pendingScene = new SpeechBoxScene(lines, origin);
    theGame->removeTop = false;
}
