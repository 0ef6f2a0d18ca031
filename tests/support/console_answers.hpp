#pragma once
// Checks, for the programs that feed the console while the game runs, that
// every line sent was answered, once and in order.
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

// A line given to the console and the answer it must print.
struct ConsoleLine {
    std::string line;
    std::string answer;
};

// Reads the console's output (prompts "> " stand before each answer) against
// the lines sent. An answer other than the expected one is accepted only when
// it equals alsoAccepted (when that is not empty). Problems are added to
// findings; returns how many lines were answered in order.
inline std::size_t checkConsoleAnswers(const std::string& output, const std::vector<ConsoleLine>& sent,
                                       std::vector<std::string>& findings, const std::string& alsoAccepted = "")
{
    std::istringstream lines(output);
    std::string answer;
    std::size_t line = 0;
    while (std::getline(lines, answer)) {
        while (answer.rfind("> ", 0) == 0)
            answer.erase(0, 2);
        if (answer.empty())
            continue;   // the last prompt, waiting for a line that never came
        if (line >= sent.size()) {
            findings.push_back("the console answered more lines than it was given");
            break;
        }
        if (answer != sent[line].answer && (alsoAccepted.empty() || answer != alsoAccepted)) {
            findings.push_back("console line " + std::to_string(line + 1) + " \"" + sent[line].line +
                               "\" was answered \"" + answer + "\", not \"" + sent[line].answer + "\"");
            break;
        }
        ++line;
    }
    if (line != sent.size())
        findings.push_back("the console answered " + std::to_string(line) + " of " + std::to_string(sent.size()) +
                           " lines in order");
    return line;
}
