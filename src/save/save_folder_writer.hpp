#pragma once
#include <string>
#include <vector>

namespace sf { class Image; }

// Writes save folders so that no crash can lose a save.
//
// Every file is written to a temporary file beside it (".<stem>.tmp.<ext>"),
// flushed to disk and renamed over the old one, so a file is always either the
// old or the new one. A whole save is replaced the same way, one level up:
//
//   1. the new folder is written in full as "Files/saves/.<name>.new/" and flushed;
//   2. "<name>/" is renamed to ".<name>.old/";
//   3. ".<name>.new/" is renamed to "<name>/";
//   4. ".<name>.old/" is removed.
//
// ".<name>.new/" is only renamed after it is complete, so when the list is
// loaded recover() can always finish or undo an interrupted swap: "<name>/"
// missing with ".<name>.new/" present means the swap stopped between steps 2
// and 3, and the new folder takes its place; "<name>/" missing with only
// ".<name>.old/" present puts the old one back; with "<name>/" present both
// leftovers are garbage and removed. The save's own folder is created before
// a new one is started, so a missing "<name>/" never sits beside a half-written
// ".<name>.new/". Save names never start with ".", so these folders never meet
// a save's own folder, and a reader of the save sees the plain layout only. A
// failed step leaves the old save untouched and is reported on the error stream.
//
// Deleting a save moves its folder aside to ".<name>.old/" in one rename, then
// rewrites the list, then removes the moved folder: a crash before the list is
// rewritten brings the whole save back, one after it leaves only a leftover.
class SaveFolderWriter final {
public:
    // Starts a new folder for the save called name (settling leftovers first).
    explicit SaveFolderWriter(const std::string& saveName);
    // Removes the new folder again unless commit() replaced the save with it.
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
    // Flushes the new folder and swaps it in for the save's folder.
    bool commit();

    // A name that is exactly one folder inside "Files/saves/" and one word of the
    // save list, and never one of the temporaries above: non-empty, at most
    // maxSaveNameLength bytes, no blank, "/", "\\" or control character, not
    // starting with "." (which also rules out "." and "..").
    static bool isSaveFolderName(const std::string& saveName);

    // "Files/saves/<name>" and the two temporary folders beside it.
    static std::string folderOf(const std::string& saveName);
    static std::string newFolderOf(const std::string& saveName);
    static std::string oldFolderOf(const std::string& saveName);

    // Writes one file by temporary file, flush and rename. False (reported) on failure.
    static bool writeFileSafely(const std::string& path, const std::string& content);
    // Finishes or undoes a swap of the save's folder that a crash interrupted.
    static void recover(const std::string& saveName);
    // recover() for every listed save, then removes every other temporary entry
    // (a name starting with ".") of "Files/saves/": nothing else can be writing yet.
    static void recoverAll(const std::vector<std::string>& listedNames);
    // Deleting a save, step 1: moves its folder aside to ".<name>.old/" in one
    // rename, so the save is gone at once or not at all. False, reported, when the
    // folder is still in place. A crash before the list is rewritten brings it back.
    static bool detachSaveFolder(const std::string& saveName);
    // Deleting a save, step 3 (after the list was rewritten): removes what was moved aside.
    static void removeLeftovers(const std::string& saveName);
    // Creates "Files/saves/" when it is missing. False, reported, on failure.
    static bool ensureSavesFolder();

private:
    void fail(const std::string& path, const std::string& message);

    std::string name;
    std::string newFolder;
    bool good = true;
    bool committed = false;
};
