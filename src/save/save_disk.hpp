#pragma once
#include <string>
#include <vector>

// Every change the saves make to the disk, one step at a time: creating a
// folder, writing a file, flushing a file or a folder, renaming, removing. Each
// call is one step and says whether it was done; on failure `why` holds the
// reason. Reading is not a step.
//
// The fault tests prove that no step can lose a save: watch() makes the n-th
// step from then on fail, either as the disk refusing it (nothing is done and
// the step reports an I/O error) or by killing the process right before it
// (kill -9), and records which steps were taken. A save writes on a thread of
// its own (SaveWriter): a test may instead hold it right before the n-th step,
// to see what the game does meanwhile, until release(). The steps are counted
// on the thread that takes them; watch() and stopWatching() belong before and
// after the operation watched.
class SaveDisk final {
public:
    enum class Fault { error, kill, hold };

    static bool createFolder(const std::string& path, std::string& why);
    // Creates the folder and every folder above it that is missing, one
    // createFolder step each, from the top down; true at once when it is there.
    static bool createFolders(const std::string& path, std::string& why);
    // Creates or truncates the file, writes all of content, flushes it to disk and closes it.
    static bool writeFile(const std::string& path, const std::string& content, std::string& why);
    // The same step without flushing the file's content: for a file whose presence
    // is all that counts, made durable by flushing its folder afterwards.
    static bool writeUnflushedFile(const std::string& path, const std::string& content, std::string& why);
    static bool flushFile(const std::string& path, std::string& why);
    // Makes new entries, renames and removals inside the folder durable.
    static bool flushFolder(const std::string& path, std::string& why);
    static bool rename(const std::string& from, const std::string& to, std::string& why);
    // Removes a file, a symbolic link (never what it points to) or a folder with everything in it.
    static bool removeTree(const std::string& path, std::string& why);

    // From now on counts and records the steps; with failAt > 0 step number
    // failAt (1-based) fails with the fault. A held step waits until release()
    // (or, so that nothing hangs for good, ten seconds) and is then taken.
    static void watch(long failAt = 0, Fault fault = Fault::error);
    // Stops counting and failing; the record is kept until the next watch().
    static void stopWatching();
    // Waits (at most `seconds`) until a step is held; true when one is.
    static bool waitUntilHeld(double seconds);
    // Lets a held step go on (and one not reached yet, when it comes).
    static void release();
    // What each step since watch() did, one line per step ("rename a -> b").
    static const std::vector<std::string>& stepsTaken();

private:
    static bool writeWhole(const std::string& path, const std::string& content, bool flush, std::string& why);
};
