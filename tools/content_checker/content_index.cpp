/*
 * Decides which variables count as written by the game, and gives two file-system helpers that
 * answer false or an empty set, never an exception, for a missing file or folder.
 */
#include "content_index.hpp"

#include "state/game_variables.hpp"

#include <filesystem>

bool ContentIndex::writtenByTheGame(const std::string& name)
{
    for (const std::string& written : GameVariables::all)
        if (name == written)
            return true;
    // Names starting with the ten bytes "inventory_" count, e.g. inventory_3; shorter names
    // compare unequal.
    return name.compare(0, 10, "inventory_") == 0;
}

bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::set<std::string> fileNamesEndingWith(const std::string& folder, const std::string& suffix)
{
    std::set<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The strict > skips a file named exactly the suffix, which would leave an empty name.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.insert(name.substr(0, name.size() - suffix.size()));
    }
    return names;
}
