#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the save screen shows of one listed save. The thumbnail is not kept
// here: the save screen reads it from the save's folder when it shows it.
struct SaveSummary {
    // load set: read the save folder's meta.data;
    // load clear: a new save created today with no play time.
    SaveSummary(const std::string& name, bool load);

    std::int32_t day = 0;
    std::int32_t month = 0;
    std::int32_t year = 0;
    std::int32_t playSeconds = 0;
};

// The list of saves ("Files/saves/saves.txt") with one summary per save,
// loaded once and then kept in memory.
extern std::vector<std::string> saveNames;
extern std::vector<SaveSummary> saveSummaries;

// The save names in list order; loads the list (and every summary) on first use.
const std::vector<std::string>& saveList();
// Removes a listed save: its list entry, its summary and its folder. False,
// reported, when the save stays: its folder could not be moved aside, or the
// list could not be rewritten (the folder is then put back). Screen, list and
// folders agree either way.
bool deleteSave(const std::string& name);
// Rewrites saves.txt from the list in memory. False (reported) when the file
// on disk still holds the previous list.
bool writeSaveList();
// A name that may become a new save folder: SaveFolderWriter::isSaveFolderName
// (one folder of its own, never the list file or a temporary, in any case), no
// listed name in any mix of upper and lower case (a file system that folds case
// would give both one folder), and no file or symbolic link in its place.
bool isAcceptableSaveName(const std::string& name);
constexpr std::size_t maxSaveNameLength = 24;
// The size of the thumbnail a write takes of the screen; the save screen shows no larger one.
constexpr unsigned thumbnailWidth = 800;
constexpr unsigned thumbnailHeight = 600;
// Forgets the list so that the next saveList() reads it again (tests use a fresh folder).
void resetSaveList();

std::string monthName(int month);
std::string dateText(const SaveSummary& summary);
std::string playTimeText(const SaveSummary& summary);
