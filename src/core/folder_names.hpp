#pragma once
#include <cstddef>
#include <string>

// The one shape rule for a name that the game turns into a folder of its own
// (a room id, a save's name): exactly one entry directly inside its parent
// folder, whatever the name holds. Non-empty, at most `maxLength` bytes, no
// blank, control character, "/" or "\", and not starting with "." (which also
// rules out "." and "..", and every hidden temporary the game makes).
class FolderNames final {
public:
    static bool isPlainFolderName(const std::string& name, std::size_t maxLength);
};
