#include "script/action_reader.hpp"

#include "core/asset_files.hpp"
#include "core/data_errors.hpp"

#include <limits>

namespace {
std::unique_ptr<Action> brokenRecord(std::istream& in, const std::string& origin, const std::string& problem,
                                     std::vector<std::string> lines = {})
{
    DataErrors::report(origin, DataErrors::lineAt(in), "action record: " + problem);
    return std::make_unique<Action>(std::move(lines));
}
}

std::unique_ptr<Action> readAction(std::istream& in, const std::string& origin)
{
    int count = 0;
    if (!(in >> count))
        return brokenRecord(in, origin, "the line count is missing");
    char type = 0;
    if (!(in >> type))
        return brokenRecord(in, origin, "the type is missing");
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    if (count < 0)
        return brokenRecord(in, origin, "negative line count " + std::to_string(count));

    // No room is reserved ahead: a huge count in a short file stops at its end.
    std::vector<std::string> lines;
    std::string line;
    for (int i = 0; i < count; ++i) {
        if (!readTextLine(in, line))
            return brokenRecord(in, origin,
                                "the file ends after " + std::to_string(i) + " of " + std::to_string(count) + " lines",
                                std::move(lines));
        lines.push_back(line);
    }

    std::unique_ptr<Action> action = createAction(type, std::move(lines));
    action->read(in);
    return action;
}

std::unique_ptr<Action> createAction(char type, std::vector<std::string> lines)
{
    // One case per kind of action; every other type character gives a plain
    // Action that only keeps its lines.
    switch (type) {
    // case 'a': InteractAction    (all lines: a dialogue sequence)
    // case 'b': ConditionAction   (line 1: condition; child records follow)
    // case 'i': RenderAction      (line 1: picture; line 2: 'b' = behind the player)
    // case 't': TeleportAction    (line 1: room id; line 2: exit direction)
    // case 'v': VariableAction    (line 1: variable; line 2: operator and amount)
    // case 'g': InventoryAction   (line 1: item id; line 2: count)
    default:
        break;
    }
    return std::make_unique<Action>(std::move(lines));
}
