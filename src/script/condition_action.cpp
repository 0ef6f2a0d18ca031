/*
 * Runs a branch record. The constructor parses the condition from the record's first line, and
 * read() then takes one child action per outcome from the stream that follows. Each update asks
 * the condition again and points `current` at the child for that outcome. Drawing, triggering and
 * key presses go only to that child. Room, player, cell and set-up calls go to every child that
 * was read.
 */
#include "script/condition_action.hpp"

#include "script/action_reader.hpp"

ConditionAction::ConditionAction(std::vector<std::string> recordLines, const RecordPlace& place)
    : Action(std::move(recordLines))
{
    // With no lines, or a condition that parses to nothing, `parser` stays null, and read() then
    // takes no child records for this branch.
    if (!lines.empty())
        parser = parseCondition(lines[0]);
    if (!parser)
        place.report("branch record: unknown condition \"" + (lines.empty() ? std::string() : lines[0]) +
                         "\"; no child records are read for it",
                     1);
}

ConditionAction::~ConditionAction()
{
    // `current` points into `children`, so it is cleared before the children are destroyed and
    // never refers to a freed child.
    current = nullptr;
    children.clear();
    parser.reset();
}

void ConditionAction::read(std::istream& in, DataSource::Lines& where)
{
    // The record has reported a condition it could not read.
    if (!parser)
        return;
    const int outcomes = parser->outcomeCount();
    // A stream that ends early gives no more children; the missing outcomes select nothing.
    for (int i = 0; i < outcomes && in; ++i)
        children.push_back(readAction(in, where));
}

void ConditionAction::update(float dt)
{
    // Reset on every update, so an outcome of -1, or one with no child (outcome 2 when only two
    // children were read), leaves no child active for this frame.
    current = nullptr;
    if (parser) {
        const int outcome = parser->evaluate();
        // The outcome is checked against the children actually read, because a stream that ended
        // early can leave fewer children than outcomeCount().
        if (outcome >= 0 && static_cast<std::size_t>(outcome) < children.size())
            current = children[static_cast<std::size_t>(outcome)].get();
    }
    if (current)
        current->update(dt);
}

void ConditionAction::drawFront(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (current)
        current->drawFront(target, states);
}

void ConditionAction::drawBack(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (current)
        current->drawBack(target, states);
}

void ConditionAction::drawHints(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (current)
        current->drawHints(target, states);
}

void ConditionAction::trigger()
{
    if (current)
        current->trigger();
}

void ConditionAction::onKeyPressed(sf::Keyboard::Key key)
{
    if (current)
        current->onKeyPressed(key);
}

void ConditionAction::setRoom(Room* newRoom)
{
    Action::setRoom(newRoom);
    // Every child gets the room, not just the active one, since any update may switch to another
    // child.
    for (auto& child : children)
        child->setRoom(newRoom);
}

void ConditionAction::setPlayer(Player* newPlayer)
{
    Action::setPlayer(newPlayer);
    for (auto& child : children)
        child->setPlayer(newPlayer);
}

void ConditionAction::addCell(int column, int row)
{
    // Cells go to every child so that each one files its own cells, whichever outcome is active
    // later.
    for (auto& child : children)
        child->addCell(column, row);
}

void ConditionAction::beforeCells()
{
    for (auto& child : children)
        child->beforeCells();
}

void ConditionAction::afterCells()
{
    for (auto& child : children)
        child->afterCells();
}

void ConditionAction::ready()
{
    for (auto& child : children)
        child->ready();
}

void ConditionAction::reposition()
{
    for (auto& child : children)
        child->reposition();
}

void ConditionAction::onSceneReturn()
{
    for (auto& child : children)
        child->onSceneReturn();
}
