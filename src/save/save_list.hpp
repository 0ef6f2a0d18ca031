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

// How many saves there can be: New Game is offered only while fewer exist.
constexpr std::size_t saveSlotCount = 5;

// The save names in list order; loads the list (and every summary) on first use.
// Loading settles what an interrupted write or deletion left (see
// SaveRecovery), and lists again, after the listed saves and up to the
// slots, the complete saves on disk that no list names (the list is then
// rewritten with them). A list that is there but cannot be read changes
// nothing on the disk: its saves on disk are offered from memory, and nothing
// that would rewrite the list (a new save, a deletion) is done until it can be read.
const std::vector<std::string>& saveList();
// Whether the list file was missing, read, or is there and cannot be read.
enum class SaveListState { missing, read, unreadable };
SaveListState saveListState();
// Why the list cannot be read ("it cannot be opened (Permission denied)"); empty otherwise.
const std::string& saveListProblem();
// What the player is told about the list at start-up: that it cannot be read,
// or that saves it had lost were listed again; empty when all is well.
const std::string& saveListNotice();
// Removes a listed save: its list entry, its summary and its folder. False,
// reported, when the save stays: its folder could not be moved aside, or the
// list could not be rewritten (the folder is then put back). Screen, list and
// folders agree either way.
bool deleteSave(const std::string& name);
// Rewrites saves.txt from the list in memory. False (reported) when the file
// on disk still holds the previous list, and always while it cannot be read.
bool writeSaveList();
// A name that may become a new save folder: SaveFolderNames::isSaveFolderName
// (one folder of its own, never the list file or a temporary, in any case), a
// name every platform takes (FolderNames::isPortable; a save listed before
// under another name still loads where it was made), no
// listed name in any mix of upper and lower case (a file system that folds case
// would give both one folder), and no file or symbolic link in its place; none
// while the list cannot be read.
bool isAcceptableSaveName(const std::string& name);
// Why a new save of this name cannot be made now, in the player's words (no free
// slot, the list unreadable, the name empty, too long, taken or unusable, and
// why); empty when it can.
std::string whyNotANewSave(const std::string& name);
constexpr std::size_t maxSaveNameLength = 24;
// The size of the thumbnail a write takes of the screen; the save screen shows no larger one.
constexpr unsigned thumbnailWidth = 800;
constexpr unsigned thumbnailHeight = 600;
// Forgets the list so that the next saveList() reads it again (tests use a fresh folder).
void resetSaveList();

std::string monthName(int month);
std::string dateText(const SaveSummary& summary);
std::string playTimeText(const SaveSummary& summary);
