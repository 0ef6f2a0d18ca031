/*
 * Makes a talk spot out of an interaction record. addCell gathers the spot's cells. Each update
 * notes whether the player reaches one of them, and that cell gets the hint. Z or Enter, or
 * trigger(), hands the game a speech box scene to place, made from the record's lines.
 */
#include "script/interact_action.hpp"

#include "core/game.hpp"
#include "dialogue/speech_box_scene.hpp"
#include "world/player.hpp"
#include "world/reach.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>
#include <memory>

namespace {
constexpr float cellUnits = 64.f;
}

InteractAction::InteractAction(std::vector<std::string> recordLines, const RecordPlace& place)
    : Action(std::move(recordLines)), sourceFile(place.path())
{
    const int recordLine = place.line();
    // The dialogue starts on the line after the record's own line. A place with no positive line
    // leaves sourceLine at 1.
    if (recordLine > 0)
        sourceLine = recordLine + 1;
}

void InteractAction::addCell(int column, int row)
{
    actionCells.emplace_back(column, row);
}

std::optional<sf::Vector2i> InteractAction::reachedCell() const
{
    if (!player || !room)
        return std::nullopt;
    const std::optional<sf::Vector2i> reached = Reach::reachedCell(*room, player->x, player->y, player->facingStep());
    // The reached cell counts only when it is one of this spot's cells; the search is linear over
    // actionCells.
    if (reached && std::find(actionCells.begin(), actionCells.end(), *reached) != actionCells.end())
        return reached;
    return std::nullopt;
}

void InteractAction::update(float)
{
    hintCell = reachedCell();
}

void InteractAction::drawHints(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (!hintCell || !player || !room)
        return;
    sf::Sprite hint = player->hintIcon();
    const sf::Vector2f camera = room->cameraOrigin();
    // Cell coordinates relative to the camera, scaled by cellUnits. For example, hintCell (3,5)
    // with the camera at (1,2) gives x = (3 + 0.5 - 1) * 64 = 160 and y = (5 - 2) * 64 = 192.
    hint.setPosition((static_cast<float>(hintCell->x) + 0.5f - camera.x) * cellUnits,
                     (static_cast<float>(hintCell->y) - camera.y) * cellUnits);
    target.draw(hint, states);
}

void InteractAction::onKeyPressed(sf::Keyboard::Key key)
{
    if (key != sf::Keyboard::Z && key != sf::Keyboard::Enter)
        return;
    // Where the player stands now, not where the latest update saw it: a save
    // resumed or a passage taken answers the first Z.
    if (reachedCell())
        trigger();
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
        // With no source file, the origin names the room's format.txt, or "dialogue" when there is
        // no room.
        origin.source = (room ? room->folder + "format.txt" : std::string("dialogue")) + ", interaction record";
    }
    theGame->pendingScene = std::make_unique<SpeechBoxScene>(lines, origin);
    theGame->removeTop = false;
}
