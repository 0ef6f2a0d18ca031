/*
 * Implements SaveRecovery on top of SaveDisk. Every check reads entries through symlink_status, so
 * a link is judged as itself. Every change is one SaveDisk rename, removal or flush, and a failure
 * is reported and stops the sequence. recoverAll runs recover on each settled save, then sweeps
 * the saves folder for temporaries, and savesOnDisk surveys the same folder. A deletion is
 * detachSaveFolder, then a list rewrite by the caller, then removeLeftovers, with
 * reattachSaveFolder undoing the first step when the rewrite fails.
 */
#include "save/save_recovery.hpp"

#include "base/data_errors.hpp"
#include "save/save_disk.hpp"
#include "save/save_folder_names.hpp"

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {
const std::string savesFolder = SaveFolderNames::savesFolder;

fs::file_type typeOf(const std::string& path)
{
    // The error is ignored because a failed status reads as not_found or none, and entryExists
    // treats both as absent.
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type();
}

std::vector<std::string> entriesOfSavesFolder()
{
    std::vector<std::string> names;
    std::error_code error;
    // Iteration stops at the first error, so a folder that cannot be listed yields only what was
    // read so far. Sorting puts the names in byte order, whatever order the file system gives.
    for (fs::directory_iterator entry(savesFolder, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}

bool SaveRecovery::entryExists(const std::string& path)
{
    const fs::file_type type = typeOf(path);
    return type != fs::file_type::not_found && type != fs::file_type::none;
}

bool SaveRecovery::isRealFolder(const std::string& path)
{
    return typeOf(path) == fs::file_type::directory;
}

bool SaveRecovery::isRealFile(const std::string& path)
{
    return typeOf(path) == fs::file_type::regular;
}

// A new folder is trusted only once its last step, the marker, is there.
bool SaveRecovery::isComplete(const std::string& folder)
{
    return isRealFolder(folder) && isRealFile(folder + "/" + SaveFolderNames::completeMarker);
}

bool SaveRecovery::holdsASave(const std::string& folder)
{
    return isComplete(folder) || (isRealFolder(folder) && isRealFile(folder + "/text.data"));
}

bool SaveRecovery::isTakenByOther(const std::string& saveName)
{
    const std::string folder = SaveFolderNames::folderOf(saveName);
    return entryExists(folder) && !isRealFolder(folder);
}

bool SaveRecovery::removeTree(const std::string& path)
{
    std::string why;
    if (SaveDisk::removeTree(path, why))
        return true;
    DataErrors::report(path, 0, "cannot be removed: " + why);
    return false;
}

bool SaveRecovery::flushSavesFolder(const std::string& what)
{
    std::string why;
    if (SaveDisk::flushFolder(savesFolder, why))
        return true;
    DataErrors::report(savesFolder, 0, "cannot be flushed to the disk (" + why + "); " + what);
    return false;
}

bool SaveRecovery::ensureSavesFolder()
{
    std::string why;
    if (SaveDisk::createFolders(savesFolder, why))
        return true;
    DataErrors::report(savesFolder, 0, "cannot be created: " + why);
    return false;
}

void SaveRecovery::recover(const std::string& saveName)
{
    const std::string folder = SaveFolderNames::folderOf(saveName);
    const std::string newer = SaveFolderNames::newFolderOf(saveName);
    const std::string older = SaveFolderNames::oldFolderOf(saveName);
    std::string why;
    if (!holdsASave(folder)) {
        const bool newerWhole = isComplete(newer);
        // A complete new copy is preferred over the old one. For example, with "Ann/" empty,
        // ".Ann.new/" holding the marker and ".Ann.old/" holding a save, ".Ann.new/" is renamed to
        // "Ann/".
        const std::string source = newerWhole ? newer : holdsASave(older) ? older : std::string();
        if (source.empty()) {
            // With no usable copy nothing is removed, since a leftover may be all that is left of
            // the save. A save with nothing at all on disk passes silently.
            if (entryExists(newer) || entryExists(older))
                DataErrors::report(folder, 0,
                                   "holds no save and nothing complete is left to take its place; "
                                   "the leftovers stay as they are");
            return;
        }
        // Whatever stands in the save's place is not a save (an empty folder, a
        // file, a symbolic link, which goes without what it points to): the
        // complete copy takes the place.
        if (entryExists(folder) && !removeTree(folder))
            return;
        if (!SaveDisk::rename(source, folder, why)) {
            DataErrors::report(source, 0, "cannot be put in place (" + why + "); tried again at the next start");
            return;
        }
        DataErrors::report(folder, 0,
                           newerWhole ? "finished a save that was interrupted"
                                      : "put back as it was before an interrupted save");
    }
    if (!entryExists(newer) && !entryExists(older))
        return;
    // The save is in place; once that is on the disk the other copies are garbage.
    if (!flushSavesFolder("its leftovers stay until the next start"))
        return;
    for (const std::string& leftover : {newer, older})
        if (entryExists(leftover))
            removeTree(leftover);
}

void SaveRecovery::recoverAll(const std::vector<std::string>& settled, const std::vector<std::string>& untouched,
                              bool deletionsKnown)
{
    for (const std::string& saveName : settled)
        recover(saveName);
    std::set<std::string> kept(settled.begin(), settled.end());
    kept.insert(untouched.begin(), untouched.end());
    const std::string listTemporary =
        fs::path(SaveFolderNames::temporaryPathFor(savesFolder + "/" + SaveFolderNames::listFileName))
            .filename()
            .string();
    std::vector<std::string> garbage;
    for (const std::string& entryName : entriesOfSavesFolder()) {
        const std::string path = savesFolder + "/" + entryName;
        std::string saveName;
        if (entryName == listTemporary)
            garbage.push_back(path);
        else if (SaveFolderNames::temporaryOf(entryName, ".new", saveName) && !kept.count(saveName) &&
                 !isComplete(path))
            garbage.push_back(path);
        else if (SaveFolderNames::temporaryOf(entryName, ".old", saveName) && !kept.count(saveName) &&
                 (deletionsKnown || !holdsASave(path)))
            garbage.push_back(path);
    }
    for (const std::string& path : garbage)
        removeTree(path);
}

std::vector<SaveRecovery::FoundSave> SaveRecovery::savesOnDisk()
{
    std::set<std::string> names;
    for (const std::string& entryName : entriesOfSavesFolder()) {
        std::string saveName;
        // A save folder and its temporaries collapse into one name in the set, so each save is
        // surveyed once and in sorted order.
        if (SaveFolderNames::isSaveFolderName(entryName))
            names.insert(entryName);
        else if (SaveFolderNames::temporaryOf(entryName, ".new", saveName) ||
                 SaveFolderNames::temporaryOf(entryName, ".old", saveName))
            names.insert(saveName);
    }
    std::vector<FoundSave> found;
    for (const std::string& saveName : names) {
        // Copies are tried from most to least trusted: the marked folder, then a complete new
        // folder, then an old folder holding a save. A folder without the marker that holds
        // text.data keeps its temporaries from being offered.
        if (isComplete(SaveFolderNames::folderOf(saveName)))
            found.push_back({saveName, FoundSave::Copy::folder});
        else if (holdsASave(SaveFolderNames::folderOf(saveName)))
            continue;   // written before the marker existed: only a list can vouch for it
        else if (isComplete(SaveFolderNames::newFolderOf(saveName)))
            found.push_back({saveName, FoundSave::Copy::newer});
        else if (holdsASave(SaveFolderNames::oldFolderOf(saveName)))
            found.push_back({saveName, FoundSave::Copy::older});
    }
    return found;
}

bool SaveRecovery::detachSaveFolder(const std::string& saveName)
{
    const std::string folder = SaveFolderNames::folderOf(saveName);
    // A save with no folder counts as already detached, so the deletion can go on.
    if (!entryExists(folder))
        return true;
    const std::string older = SaveFolderNames::oldFolderOf(saveName);
    // A stale .old folder is cleared first so that the rename below has a free target.
    if (entryExists(older) && !removeTree(older))
        return false;
    std::string why;
    if (!SaveDisk::rename(folder, older, why)) {
        DataErrors::report(folder, 0, "cannot be removed: " + why);
        return false;
    }
    // If the flush fails, the move might not survive a crash, so the deletion is undone rather
    // than carried on.
    if (!flushSavesFolder("the save stays")) {
        reattachSaveFolder(saveName);
        return false;
    }
    return true;
}

bool SaveRecovery::reattachSaveFolder(const std::string& saveName)
{
    const std::string folder = SaveFolderNames::folderOf(saveName);
    const std::string older = SaveFolderNames::oldFolderOf(saveName);
    if (entryExists(folder) || !entryExists(older))
        return true;
    std::string why;
    if (!SaveDisk::rename(older, folder, why)) {
        DataErrors::report(older, 0, "cannot be put back (" + why + "); the next start puts it back");
        return false;
    }
    // A failed flush here is reported but does not change the result: the folder is back in place
    // either way.
    flushSavesFolder("the next start settles it");
    return true;
}

void SaveRecovery::removeLeftovers(const std::string& saveName)
{
    for (const std::string& leftover : {SaveFolderNames::oldFolderOf(saveName), SaveFolderNames::newFolderOf(saveName)})
        if (entryExists(leftover))
            removeTree(leftover);
}
