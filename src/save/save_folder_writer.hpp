#pragma once
#include <string>
#include <vector>

namespace sf { class Image; }

// Writes save folders so that no crash and no failing disk can lose a save.
//
// A whole save is replaced by a new folder, never changed in place:
//
//   1. the new folder is written as "Files/saves/.<name>.new/": every file is
//      written and flushed, the folder is flushed, and only then the marker
//      file "complete.data" is written last and its folder flushed (the marker
//      counts by being there, so its content needs no flush of its own);
//   2. "<name>/" is renamed to ".<name>.old/";
//   3. ".<name>.new/" is renamed to "<name>/" and "Files/saves/" is flushed;
//   4. ".<name>.old/" is removed.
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
class SaveFolderWriter final {
public:
    // Starts a new folder for the save called name (settling leftovers first).
    explicit SaveFolderWriter(const std::string& saveName);
    // Removes the new folder it made again unless commit() replaced the save with
    // it, or it is complete while the save's folder is gone (then it is the save).
    ~SaveFolderWriter();
    SaveFolderWriter(const SaveFolderWriter&) = delete;
    SaveFolderWriter& operator=(const SaveFolderWriter&) = delete;

    // False once any step failed; commit() then leaves the save as it was.
    bool ok() const { return good; }

    // Puts a file into the new folder.
    void writeFile(const std::string& fileName, const std::string& content);
    // Saves a picture into the new folder; false (with nothing else failed) if the
    // graphics library could not save it.
    bool writePicture(const std::string& fileName, const sf::Image& picture);
    // Copies a file of the save's current folder into the new one, if it exists.
    void keepOldFile(const std::string& fileName);
    // Marks the new folder complete, flushed, and swaps it in for the save's
    // folder. False (reported) when any step failed; the old copy is then kept.
    bool commit();

    // A name that is exactly one folder inside "Files/saves/" and one word of the
    // save list, and can never be any other entry of "Files/saves/": non-empty,
    // at most maxSaveNameLength bytes, no blank, "/", "\\" or control character,
    // not starting with "." (every temporary of the saves and of the list does,
    // and "." and ".." are ruled out with them), and not the list's own name
    // "saves.txt" in any mix of upper and lower case (a file system that folds
    // case would take "SAVES.TXT" for it).
    static bool isSaveFolderName(const std::string& saveName);
    // The same names as a file system that folds case sees them: A-Z as a-z.
    static std::string foldedName(const std::string& saveName);
    // The marker that the last step of a write puts into a complete folder.
    static constexpr const char* completeMarker = "complete.data";

    // "Files/saves/<name>" and the two temporary folders beside it.
    static std::string folderOf(const std::string& saveName);
    static std::string newFolderOf(const std::string& saveName);
    static std::string oldFolderOf(const std::string& saveName);

    // How far writeFileSafely got: not at all (the old file stays), in place but
    // its folder could not be flushed (a crash may still bring the old one back),
    // or in place and on the disk.
    enum class Written { refused, unflushed, durable };
    // Writes one file by temporary file, flush and rename, then flushes its
    // folder. Anything short of durable is reported.
    static Written writeFileSafely(const std::string& path, const std::string& content);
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
    // A folder of its own (not a symbolic link) that holds a save: one with the
    // marker, or one written before the marker existed that holds text.data.
    static bool holdsASave(const std::string& folder);
    // True when something other than a folder of its own (a file, a symbolic
    // link) stands where the save's folder belongs: it is never taken for the save.
    static bool isTakenByOther(const std::string& saveName);
    // Creates "Files/saves/" when it is missing. False, reported, on failure.
    static bool ensureSavesFolder();

private:
    void fail(const std::string& path, const std::string& message);

    std::string name;
    std::string newFolder;
    bool good = true;
    bool madeNewFolder = false;
    bool committed = false;
};
