/*
 * Parses a variable name followed by intervals, and at each evaluation selects the first interval
 * that holds the variable's current value in the save.
 */
#include "script/variable_condition_parser.hpp"

#include "save/save_game.hpp"

#include <cctype>

namespace {
bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
}

VariableConditionParser::VariableConditionParser(const std::string& rest, std::size_t from)
{
    std::size_t at = from;
    while (at < rest.size() && isBlank(rest[at]))
        ++at;
    const std::size_t nameStart = at;
    while (at < rest.size() && !isBlank(rest[at]))
        ++at;
    variable = rest.substr(nameStart, at - nameStart);
    // The intervals are read on from the first blank after the name.
    intervals = readIntervals(rest, at);
}

int VariableConditionParser::evaluate()
{
    if (!currentSave)
        return -1;
    const std::int32_t value = currentSave->getNumber(variable);
    // Example: a value of 5, with a first interval not holding it and a second that does, selects
    // 1.
    for (std::size_t i = 0; i < intervals.size(); ++i)
        if (intervals[i].contains(value))
            return static_cast<int>(i);
    return -1;
}
