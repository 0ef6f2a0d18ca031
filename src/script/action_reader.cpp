#include "script/action_reader.hpp"

#include "base/asset_files.hpp"
#include "base/nesting_limit.hpp"
#include "script/condition_action.hpp"
#include "script/interact_action.hpp"
#include "script/inventory_action.hpp"
#include "script/render_action.hpp"
#include "script/teleport_action.hpp"
#include "script/variable_action.hpp"
#include "world/room_ids.hpp"

#include <algorithm>
#include <limits>

namespace {
// Branch records hold their children, which may be branches again: reading them
// nests, at most maxTextNesting deep.
constexpr int maxBranchNesting = maxTextNesting;
thread_local int branchNesting = 0;

std::unique_ptr<Action> brokenRecord(std::istream& in, DataSource::Lines& where, const std::string& problem,
                                     std::vector<std::string> lines = {})
{
    where.report(in, "action record: " + problem);
    return std::make_unique<Action>(std::move(lines));
}

std::streamoff positionOf(std::istream& in)
{
    std::streambuf* text = in.rdbuf();
    return text ? std::streamoff(text->pubseekoff(0, std::ios::cur, std::ios::in)) : -1;
}
}

std::unique_ptr<Action> readAction(std::istream& in, const std::string& origin)
{
    DataSource file(origin);
    DataSource::Lines lines(file);
    return readAction(in, lines);
}

std::unique_ptr<Action> readAction(std::istream& in, DataSource::Lines& where)
{
    // The record starts at its count, after the blanks before it.
    in >> std::ws;
    const RecordPlace place(where, in, positionOf(in));
    int count = 0;
    if (!(in >> count))
        return brokenRecord(in, where, "the line count is missing");
    char type = 0;
    if (!(in >> type))
        return brokenRecord(in, where, "the type is missing");
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    if (count < 0)
        return brokenRecord(in, where, "negative line count " + std::to_string(count));

    // Room for the few lines a record has, no more: a huge count in a short
    // file stops at its end. Each line is read straight into its place.
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(std::min(count, 8)));
    for (int i = 0; i < count; ++i) {
        lines.emplace_back();
        if (!readTextLine(in, lines.back())) {
            lines.pop_back();
            return brokenRecord(in, where,
                                "the file ends after " + std::to_string(i) + " of " + std::to_string(count) + " lines",
                                std::move(lines));
        }
    }

    std::unique_ptr<Action> action = createAction(type, std::move(lines), place);
    if (type == 'b' && branchNesting >= maxBranchNesting) {
        where.report(in, "branch records nested more than " + std::to_string(maxBranchNesting) +
                             " deep; this one does nothing and its children are not read");
        return std::make_unique<Action>(std::move(action->lines));
    }
    ++branchNesting;
    action->read(in, where);
    --branchNesting;
    return action;
}

std::unique_ptr<Action> createAction(char type, std::vector<std::string> lines, const RecordPlace& place)
{
    // One case per kind of action; every other type character gives a plain
    // Action that only keeps its lines. A kind whose record lacks a line it
    // reads is reported and also gives a plain Action.
    const auto hasLines = [&lines, &place, type](std::size_t needed) {
        if (lines.size() >= needed)
            return true;
        place.report(std::string("action record of type '") + type + "' needs " + std::to_string(needed) +
                     " line(s) but has " + std::to_string(lines.size()) + "; it does nothing");
        return false;
    };
    switch (type) {
    case 'a':
        return std::make_unique<InteractAction>(std::move(lines), place);
    case 'b':
        if (hasLines(1))
            return std::make_unique<ConditionAction>(std::move(lines), place);
        break;
    case 'i':
        if (hasLines(2))
            return std::make_unique<RenderAction>(std::move(lines));
        break;
    case 't':
        if (!hasLines(2))
            break;
        // A passage leads only to a folder under the rooms folder.
        if (!RoomIds::isRoomId(lines[0])) {
            place.report("passage target \"" + lines[0] + "\" is not a room id (" + RoomIds::rule +
                             "); the passage leads nowhere",
                         1);
            break;
        }
        return std::make_unique<TeleportAction>(std::move(lines));
    case 'v':
        if (hasLines(2))
            return std::make_unique<VariableAction>(std::move(lines), place);
        break;
    case 'g':
        if (hasLines(1))
            return std::make_unique<InventoryAction>(std::move(lines));
        break;
    default:
        break;
    }
    return std::make_unique<Action>(std::move(lines));
}
