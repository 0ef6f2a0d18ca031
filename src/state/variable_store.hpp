#pragma once
#include <cstdint>
#include <map>
#include <string>

// The variables a game in progress keeps: texts and numbers by name (the
// inventory, the player's place and every script variable live here), and
// whether any of them changed since the game was last written. How they
// reach the disk is SaveGame's part.
class VariableStore {
public:
    // An unset text reads as "", an unset number as 0.
    std::string getText(const std::string& key) const;
    void setText(const std::string& key, const std::string& value);
    void removeText(const std::string& key);
    std::int32_t getNumber(const std::string& key) const;
    void setNumber(std::int32_t value, const std::string& key);
    void removeNumber(const std::string& key);
    // The text variable, else the number variable in decimal, else "".
    std::string getVariableAsText(const std::string& key) const;

    std::map<std::string, std::string> textVariables;
    std::map<std::string, std::int32_t> numberVariables;
    // Set by every change above; cleared by whoever puts the variables on the disk.
    bool unsavedChanges = false;

protected:
    VariableStore() = default;
    ~VariableStore() = default;
};
