#pragma once
#include <SFML/System/Clock.hpp>
#include <cstdint>
#include <map>
#include <string>

// All state of the game being played: text and number variables (the
// inventory, the player's place and every script variable live here), the
// save slot it belongs to, whether anything changed since the last write,
// and the play clock. The one in use is `currentSave`.
class SaveGame final {
public:
    // load set: built from the folder of a listed save.
    // load clear: a new save, created on disk at once (folder, list entry, files).
    // The caller checks a new name with isAcceptableSaveName first.
    SaveGame(const std::string& name, bool load);
    SaveGame(const SaveGame&) = delete;
    SaveGame& operator=(const SaveGame&) = delete;

    std::string getText(const std::string& key) const;
    void setText(const std::string& key, const std::string& value);
    void removeText(const std::string& key);
    std::int32_t getNumber(const std::string& key) const;
    void setNumber(std::int32_t value, const std::string& key);
    void removeNumber(const std::string& key);
    // The text variable, else the number variable in decimal, else "".
    std::string getVariableAsText(const std::string& key) const;

    // Writes the save folder: thumbnail of the game's world, variables, date and play time.
    void write();

    std::map<std::string, std::string> textVariables;
    std::map<std::string, std::int32_t> numberVariables;
    std::string saveName;
    std::string saveFolder;
    bool unsavedChanges = false;
    sf::Clock playClock;
    std::int32_t listIndex = 0;
};

// The save in use; null until a new game is named or a save is played.
extern SaveGame* currentSave;
