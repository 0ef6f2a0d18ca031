#pragma once
#include <string>
#include <vector>

// Settles what an interrupted write or deletion of a save left in "Files/saves/",
// surveys the saves on the disk, and deletes a save's folder, so that no crash
// and no failing disk can lose a save (SaveFolderWriter describes the write).
//
// A ".<name>.new/" without its marker is never trusted, so when the list is
// loaded recover() can always finish or undo an interrupted swap: with no save
// in "<name>/", a complete ".<name>.new/" takes its place, else ".<name>.old/"
// is put back; once "<name>/" holds a save, the leftovers are removed (after a
// flush, so the rename that settled it is on the disk first). A step that
// fails - a write, a flush, a rename - leaves every copy where it is, is
// reported on the error stream, and is tried again at the next start; nothing
// that could be the only complete copy of a listed save is ever removed. A
// symbolic link or a file among these names is never taken for a save. Save
// names never start with ".", so these folders never meet a save's own folder,
// and a reader of the save sees the plain layout only (the marker is one more
// file that older versions of the game ignore). A folder written before the
// marker existed counts as a save when it holds text.data.
//
// Deleting a save moves its folder aside to ".<name>.old/" in one rename, then
// rewrites the list, then removes the moved folder: a crash before the list is
// rewritten brings the whole save back, one after it leaves only a leftover.
//
// Every change to the disk goes through SaveDisk, one step at a time, which
// lets the fault tests fail any one step.
class SaveRecovery final {
public:
    // Finishes or undoes a swap of the save's folder that a crash interrupted.
    // A step that fails leaves everything as it is, for the next start.
    static void recover(const std::string& saveName);
    // recover() for every save in `settled` (the listed saves and those listed
    // again), then removes the temporary entries of "Files/saves/" (names that
    // start with ".") that can only be garbage, since nothing else can be writing
    // yet: a new folder without its marker (a write cut short), the old folder
    // of a save that no list names (a finished deletion: only when
    // `deletionsKnown`, that is, when a list was read), and the list's own
    // temporary file. Everything of a save in `untouched` stays as it is, and so
    // does any "." entry that is not one of ours: nothing that could be the only
    // copy of a save is removed. The temporaries of a settled save that recover()
    // could not settle stay for the next start.
    static void recoverAll(const std::vector<std::string>& settled, const std::vector<std::string>& untouched,
                           bool deletionsKnown);
    // A save on disk under a name, as a survey of "Files/saves/" finds it: in its
    // own folder with the marker, or (with no save in its folder) only as a
    // complete new folder, or only as an old folder that holds a save.
    struct FoundSave {
        enum class Copy { folder, newer, older };
        std::string name;
        Copy copy;
    };
    // Every save on disk, in byte order of the names, whether a list names it or not.
    static std::vector<FoundSave> savesOnDisk();
    // Deleting a save, step 1: moves its folder aside to ".<name>.old/" in one
    // rename, so the save is gone at once or not at all. False, reported, when the
    // folder is still in place. A crash before the list is rewritten brings it back.
    static bool detachSaveFolder(const std::string& saveName);
    // Undoes detachSaveFolder when the list could not be rewritten. False, reported,
    // when the folder stays aside (the next start puts it back while the list names it).
    static bool reattachSaveFolder(const std::string& saveName);
    // Deleting a save, step 3 (after the list was rewritten): removes what was moved aside.
    static void removeLeftovers(const std::string& saveName);
    // Creates "Files/saves/" when it is missing. False, reported, on failure.
    static bool ensureSavesFolder();

    // What stands at a path, symbolic links seen as themselves, never as what they point to.
    static bool entryExists(const std::string& path);
    static bool isRealFolder(const std::string& path);
    static bool isRealFile(const std::string& path);
    // A folder of its own that holds the marker: a write put it there last.
    static bool isComplete(const std::string& folder);
    // A folder of its own (not a symbolic link) that holds a save: one with the
    // marker, or one written before the marker existed that holds text.data.
    static bool holdsASave(const std::string& folder);
    // True when something other than a folder of its own (a file, a symbolic
    // link) stands where the save's folder belongs: it is never taken for the save.
    static bool isTakenByOther(const std::string& saveName);
    // Removes the entry through SaveDisk; false, reported, when it stays.
    static bool removeTree(const std::string& path);
    // Flushes "Files/saves/" so that the renames in it are on the disk; reported
    // on failure with `what` (what then becomes of the save).
    static bool flushSavesFolder(const std::string& what);
};
