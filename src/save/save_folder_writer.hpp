#pragma once
#include <string>

// Writes one save folder so that no crash and no failing disk can lose a save.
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
// A swap that a crash interrupts is finished or undone by SaveRecovery at the
// next start. A step that fails - a write, a flush, a rename - leaves every copy
// where it is and is reported on the error stream.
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
    // Saves a picture, encoded as PNG, into the new folder; false (with nothing
    // else failed) if it could not be written whole.
    bool writePicture(const std::string& fileName, const std::string& encoded);
    // Copies a file of the save's current folder into the new one, if it exists.
    void keepOldFile(const std::string& fileName);
    // Marks the new folder complete, flushed, and swaps it in for the save's
    // folder. False (reported) when any step failed; the old copy is then kept.
    bool commit();

    // How far writeFileSafely got: not at all (the old file stays), in place but
    // its folder could not be flushed (a crash may still bring the old one back),
    // or in place and on the disk.
    enum class Written { refused, unflushed, durable };
    // Writes one file by temporary file, flush and rename, then flushes its
    // folder. Anything short of durable is reported.
    static Written writeFileSafely(const std::string& path, const std::string& content);

private:
    void fail(const std::string& path, const std::string& message);

    std::string name;
    std::string newFolder;
    bool good = true;
    bool madeNewFolder = false;
    bool committed = false;
};
