#pragma once
#include "finding_report.hpp"

#include <set>
#include <string>
#include <vector>

// A variable read or written somewhere in the content.
struct VariableUse {
    std::string name;
    Location where;
};

// A passage record of a room.
struct PassageUse {
    std::string fromRoom;
    std::string targetRoom;
    int code = 0;          // the cell code the record lives on
    int dx = 0;
    int dy = 0;
    Location where;        // the target room line of the record
};

// One line of a dialogue, kept for the checks across files (the file it came
// from is gone by then).
struct ScriptLine {
    std::string text;
    Location where;
};

// The lines of one dialogue: an interaction's, or a sequence file's.
struct StoryScript {
    std::vector<ScriptLine> lines;
    bool opening = false;   // the sequence a new game starts with
};

// What one check of the content knows about the whole Files folder: the names
// that exist (rooms, items, portraits) and what the files read and write.
// Filled while the files are checked; the checks across files use it at the end.
struct ContentIndex {
    std::string filesDir;              // the Files folder, with no trailing slash

    std::set<std::string> rooms;       // ids of room folders that hold a format.txt
    std::set<std::string> items;       // ids of the items that items.txt really gives
    std::set<std::string> stackableItems;   // those of them whose type stacks
    std::set<std::string> keptItems;    // those of them whose type the use menu never throws away
    std::set<std::string> portraits;   // names of Files/characters/<name>_face.png

    std::vector<VariableUse> variableReads;
    std::vector<VariableUse> variableWrites;
    std::vector<PassageUse> passages;
    std::vector<StoryScript> scripts;  // every dialogue, for the search of the story's states

    // Variables the game itself writes (the player's place, the save's name,
    // the inventory slots).
    static bool writtenByTheGame(const std::string& name);

    std::string roomFolder(const std::string& id) const { return filesDir + "/rooms/" + id + "/"; }
};

bool fileExists(const std::string& path);
// Names of the files in a folder that end with `suffix`, the suffix taken off; empty when there is no such folder.
std::set<std::string> fileNamesEndingWith(const std::string& folder, const std::string& suffix);
