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

    // What a name must also be to make the same one folder on every desktop the
    // game runs on, Windows included: printable ASCII only (so that a file system
    // that folds case folds it as the game does: no "ſ" standing for "s"), none of
    // < > : " | ? *, no final dot, and not a device name Windows keeps for itself
    // (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, with or without an extension).
    // Why a name fails, for the player; empty when it passes.
    static std::string portabilityProblem(const std::string& name);
    static bool isPortable(const std::string& name) { return portabilityProblem(name).empty(); }
};
