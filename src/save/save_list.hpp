#pragma once
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the save screen shows of one listed save.
struct SaveSummary {
    // load set: read the save folder's meta.data and thumbnail.png;
    // load clear: a new save created today with no play time and no picture.
    SaveSummary(const std::string& name, bool load);

    std::int32_t day = 0;
    std::int32_t month = 0;
    std::int32_t year = 0;
    std::int32_t playSeconds = 0;
    std::unique_ptr<sf::Texture> thumbnail;
};

// The list of saves ("Files/saves/saves.txt") with one summary per save,
// loaded once and then kept in memory.
extern std::vector<std::string> saveNames;
extern std::vector<SaveSummary> saveSummaries;

// The save names in list order; loads the list (and every summary) on first use.
const std::vector<std::string>& saveList();
// Removes a listed save: its list entry, its summary and its folder.
void deleteSave(const std::string& name);
// Rewrites saves.txt from the list in memory.
void writeSaveList();
// A name that may become a new save folder: non-empty, at most
// maxSaveNameLength bytes, no blank, "/", "\\" or control character, not
// starting with ".", and not already listed.
bool isAcceptableSaveName(const std::string& name);
constexpr std::size_t maxSaveNameLength = 24;
// Forgets the list so that the next saveList() reads it again (tests use a fresh folder).
void resetSaveList();

std::string monthName(int month);
std::string dateText(const SaveSummary& summary);
std::string playTimeText(const SaveSummary& summary);
