/*
 * Parses the dialogue runner's command line into RunnerOptions. Every flag takes exactly one
 * following value, repeatable flags append, and the first bad value stops parsing with a message
 * in `error`. After the loop, the options must name exactly one of a sequence file or a room, and
 * a room needs a cell. isInteger checks every number before std::stoi or std::stoll sees it.
 */
#include "runner_options.hpp"

#include <sstream>

const char* const runnerUsage =
    "usage: dialogue_runner (--sequence <file> | --room <id> --cell <column>,<row>) [--files <Files dir>]\n"
    "                       [--set name=value]... [--text name=value]... [--hold item=count]... [--choose 2,1]... [--answer text]...\n"
    "  --set     an integer value sets a number variable, anything else a text variable\n"
    "  --text    sets a text variable whatever the value looks like\n"
    "  --hold    puts an item (item id, or id=count) into the inventory before the dialogue (repeatable)\n"
    "  --choose  1-based choices, in the order the dialogue offers them (repeatable, comma-separated)\n"
    "  --answer  the text typed at the next text input (repeatable, in order)\n";

namespace {
// Accepts an optional sign and digits, at most 11 characters. std::stoll therefore always fits,
// and then the int32 range is checked: "2147483647" passes, while "2147483648" has the right
// length but fails the range check.
bool isInteger(const std::string& text)
{
    std::size_t at = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (at == text.size() || text.size() > 11)
        return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9')
            return false;
    const long long value = std::stoll(text);
    return value >= -2147483648LL && value <= 2147483647LL;
}

bool splitAssignment(const std::string& text, std::pair<std::string, std::string>& into)
{
    // Splits at the first '=', so "a=b=c" gives ("a", "b=c"). The name must not be empty, but the
    // value may be: "x=" gives ("x", "").
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    into = {text.substr(0, equals), text.substr(equals + 1)};
    return true;
}

bool readNumberList(const std::string& text, std::vector<int>& into)
{
    std::istringstream items(text);
    std::string item;
    // An empty item, as in "2,,1", fails isInteger. A trailing comma as in "2,1," adds no item,
    // and an empty value adds nothing and returns true. Items pushed before a failure stay in the
    // list.
    while (std::getline(items, item, ',')) {
        if (!isInteger(item))
            return false;
        into.push_back(std::stoi(item));
    }
    return true;
}
}

bool parseRunnerOptions(int argc, char** argv, RunnerOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // This check comes before any flag is matched, so even an unknown last flag is reported as
        // needing a value.
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        std::pair<std::string, std::string> assignment;
        if (flag == "--files") {
            options.filesDir = value;
        } else if (flag == "--sequence") {
            options.sequencePath = value;
        } else if (flag == "--room") {
            options.roomId = value;
        } else if (flag == "--cell") {
            std::vector<int> cell;
            // The cell must be exactly two non-negative numbers: "3,4" sets column 3 and row 4.
            if (!readNumberList(value, cell) || cell.size() != 2 || cell[0] < 0 || cell[1] < 0) {
                error = "--cell takes <column>,<row>, not '" + value + "'";
                return false;
            }
            options.column = cell[0];
            options.row = cell[1];
        } else if (flag == "--set" || flag == "--text") {
            if (!splitAssignment(value, assignment)) {
                error = flag + " takes name=value, not '" + value + "'";
                return false;
            }
            // "--set x=12" makes a number variable and "--set x=abc" a text variable. --text
            // always makes a text variable.
            if (flag == "--set" && isInteger(assignment.second))
                options.numbers.push_back(assignment);
            else
                options.texts.push_back(assignment);
        } else if (flag == "--hold") {
            if (!splitAssignment(value, assignment))
                assignment = {value, "1"};
            if (assignment.first.empty() || !isInteger(assignment.second) || std::stoi(assignment.second) < 1) {
                error = "--hold takes an item id or id=count with a count of 1 or more, not '" + value + "'";
                return false;
            }
            options.held.emplace_back(assignment.first, std::stoi(assignment.second));
        } else if (flag == "--choose") {
            if (!readNumberList(value, options.choices)) {
                error = "--choose takes 1-based numbers separated by commas, not '" + value + "'";
                return false;
            }
        } else if (flag == "--answer") {
            options.answers.push_back(value);
        } else {
            error = "unknown option " + flag;
            return false;
        }
    }
    // True when both are empty or both are set. Either way it is an error.
    if (options.sequencePath.empty() == options.roomId.empty()) {
        error = "give either --sequence or --room";
        return false;
    }
    // A room without --cell is caught only while the column still holds a negative value, since
    // --cell itself accepts only non-negative numbers.
    if (!options.roomId.empty() && options.column < 0) {
        error = "--room needs --cell <column>,<row>";
        return false;
    }
    return true;
}
