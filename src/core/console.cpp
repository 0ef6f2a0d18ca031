#include "core/console.hpp"

#include "base/asset_files.hpp"
#include "core/game_state_lock.hpp"
#include "save/save_game.hpp"
#include "script/boolean_condition_parser.hpp"
#include "script/condition_parser.hpp"
#include "state/inventory.hpp"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {
const char* const unknownCommand = "   -> Uknown command.\n";

std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The condition text is everything after the ":" and one separator.
std::string evaluateCondition(const std::string& line)
{
    const std::size_t colon = line.find(':');
    if (colon + 2 > line.size())
        return unknownCommand;   // a lone ":"
    // A text that no kind of condition accepts changes nothing.
    std::unique_ptr<ConditionParser> condition = parseCondition(line.substr(colon + 2));
    if (!condition)
        return unknownCommand;
    const int outcome = condition->evaluate();
    // An operation (inv) holds only when it succeeded: one that changed nothing
    // (-1: an unknown operation, a slot that is no slot) is false like one that failed.
    // An interval test (var) is false only in its first interval.
    const bool holds = dynamic_cast<BooleanConditionParser*>(condition.get()) ? outcome == 1 : outcome != 0;
    return holds ? "   = true\n" : "   = false\n";
}

std::string inventoryCommand(const std::vector<std::string>& words)
{
    if (words.size() != 2 || words[1] != "clear")
        return "   -> Uknown inventory command.\n";
    for (std::int32_t slot = 0; slot < inventorySlotCount; ++slot)
        clearSlot(slot);
    return "   => Inventory cleared.\n";
}

std::string runCommand(const std::string& line, const std::vector<std::string>& words)
{
    // The whole command, its test for a save included, runs while no game frame
    // does: the game thread holds GameStateLock::GameFrame for each frame, and
    // both change currentSave.
    GameStateLock::ConsoleCommand noFrameRunning;
    if (!currentSave)
        return "   -> No save file.\n";
    if (words[0] == ":")
        return evaluateCondition(line);
    if (words[0] == "inv")
        return inventoryCommand(words);
    return unknownCommand;
}
}

void runConsole(std::istream& in, std::ostream& out)
{
    std::string line;
    while (true) {
        out << "> " << std::flush;
        // An input that ended or cannot be read stays that way: stop rather than spin.
        if (!readTextLine(in, line))
            return;
        const std::vector<std::string> words = wordsOf(line);
        if (words.empty())
            continue;
        // Only reading lines and writing answers happen outside the lock.
        const std::string answer = runCommand(line, words);
        out << answer << std::flush;
    }
}

void runConsole()
{
    runConsole(std::cin, std::cout);
}

void endConsole()
{
    // The game's side of the lock, taken for good: a command under way ends
    // first, and a later one waits until the process is gone, so none reads
    // the tables that the end of main destroys. Kept reachable, not leaked.
    static const GameStateLock::GameFrame* const lastFrame = new GameStateLock::GameFrame;
    (void)lastFrame;
}
