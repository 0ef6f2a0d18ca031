#pragma once
#include <string>
#include <utility>
#include <vector>

// What the dialogue runner is asked to play, and with what.
struct RunnerOptions {
    std::string filesDir = "Files";
    std::string sequencePath;                 // --sequence
    std::string roomId;                       // --room
    int column = -1;                          // --cell column,row
    int row = -1;
    std::vector<std::pair<std::string, std::string>> numbers;   // --set name=integer
    std::vector<std::pair<std::string, std::string>> texts;     // --set name=text, --text name=value
    std::vector<std::pair<std::string, int>> held;   // --hold item[=count], given before the dialogue
    std::vector<int> choices;                 // --choose, 1-based, in the order the choices are met
    std::vector<std::string> answers;         // --answer, in order
};

// Reads the command line; false with `error` set when it is not usable.
bool parseRunnerOptions(int argc, char** argv, RunnerOptions& options, std::string& error);

extern const char* const runnerUsage;
