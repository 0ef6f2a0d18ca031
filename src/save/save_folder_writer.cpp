#include "save/save_folder_writer.hpp"

#include "base/data_errors.hpp"
#include "save/save_disk.hpp"
#include "save/save_folder_names.hpp"
#include "save/save_recovery.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::string parentOf(const std::string& path)
{
    const std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// A temporary file that did not become what it stood for: its removal is one
// more step, and one that fails leaves it to the next start.
void removeTemporary(const std::string& path)
{
    std::string ignored;
    SaveDisk::removeTree(path, ignored);
}

bool readWholeFile(const std::string& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return !in.bad();
}
}

SaveFolderWriter::SaveFolderWriter(const std::string& saveName)
    : name(saveName), newFolder(SaveFolderNames::newFolderOf(saveName))
{
    if (!SaveRecovery::ensureSavesFolder()) {
        good = false;
        return;
    }
    SaveRecovery::recover(name);
    // What recover() could not settle stays for the next start; writing now
    // would mix a third copy into it.
    if (SaveRecovery::entryExists(newFolder) || SaveRecovery::entryExists(SaveFolderNames::oldFolderOf(name))) {
        fail(newFolder, "a leftover of an earlier write is in the way");
        return;
    }
    std::string why;
    madeNewFolder = SaveDisk::createFolder(newFolder, why);
    if (!madeNewFolder)
        fail(newFolder, "cannot be created: " + why);
}

SaveFolderWriter::~SaveFolderWriter()
{
    // A complete new folder beside no save is the only copy left when a failed
    // swap could not put the old folder back: the next start puts it in place.
    if (madeNewFolder && !committed && SaveRecovery::entryExists(newFolder) &&
        (!SaveRecovery::isComplete(newFolder) || SaveRecovery::holdsASave(SaveFolderNames::folderOf(name))))
        SaveRecovery::removeTree(newFolder);
}

void SaveFolderWriter::fail(const std::string& path, const std::string& message)
{
    DataErrors::report(path, 0, message + "; the save stays as it was");
    good = false;
}

// The new folder is not trusted before its marker, so its files are written
// straight in; each is flushed before the marker is written.
void SaveFolderWriter::writeFile(const std::string& fileName, const std::string& content)
{
    std::string why;
    if (good && !SaveDisk::writeFile(newFolder + "/" + fileName, content, why))
        fail(SaveFolderNames::folderOf(name), "could not write " + fileName + " (" + why + ")");
}

bool SaveFolderWriter::writePicture(const std::string& fileName, const std::string& encoded)
{
    if (!good)
        return false;
    const std::string path = newFolder + "/" + fileName;
    const std::string temporary = SaveFolderNames::temporaryPathFor(path);
    std::string why;
    if (SaveDisk::writeFile(temporary, encoded, why) && SaveDisk::rename(temporary, path, why))
        return true;
    DataErrors::report(path, 0, "the picture could not be written whole (" + why + ")");
    removeTemporary(temporary);
    return false;
}

void SaveFolderWriter::keepOldFile(const std::string& fileName)
{
    const std::string oldPath = SaveFolderNames::folderOf(name) + "/" + fileName;
    std::string content;
    if (good && SaveRecovery::isRealFolder(SaveFolderNames::folderOf(name)) && SaveRecovery::isRealFile(oldPath) &&
        readWholeFile(oldPath, content))
        writeFile(fileName, content);
}

bool SaveFolderWriter::commit()
{
    if (!good)
        return false;
    std::string why;
    // The files' entries reach the disk before the marker's, the marker's before the swap.
    if (!SaveDisk::flushFolder(newFolder, why)) {
        fail(newFolder, "cannot be flushed to the disk: " + why);
        return false;
    }
    // The marker counts by being there; what it says is never read. So its own
    // content needs no flush of its own: the folder's flush below puts its entry
    // on the disk, and a marker emptied by a crash still marks the folder complete.
    if (!SaveDisk::writeUnflushedFile(newFolder + "/" + SaveFolderNames::completeMarker,
                                      "text.data number.data meta.data thumbnail.png\n", why)) {
        fail(SaveFolderNames::folderOf(name),
             std::string("could not write ") + SaveFolderNames::completeMarker + " (" + why + ")");
        return false;
    }
    if (!SaveDisk::flushFolder(newFolder, why)) {
        fail(newFolder, "cannot be flushed to the disk: " + why);
        return false;
    }
    const std::string folder = SaveFolderNames::folderOf(name);
    const std::string oldFolder = SaveFolderNames::oldFolderOf(name);
    const bool hadFolder = SaveRecovery::entryExists(folder);
    if (hadFolder && !SaveDisk::rename(folder, oldFolder, why)) {
        fail(folder, "cannot be replaced: " + why);
        return false;
    }
    if (!SaveDisk::rename(newFolder, folder, why)) {
        std::string ignored;
        if (hadFolder)
            SaveDisk::rename(oldFolder, folder, ignored);
        fail(folder, "cannot be replaced: " + why);
        return false;
    }
    committed = true;
    // Until the swap is on the disk, the old copy is the one a crash may bring back.
    if (!SaveRecovery::flushSavesFolder("the previous copy is kept as " + oldFolder +
                                        " and the save counts as not written")) {
        good = false;
        return false;
    }
    if (hadFolder)
        SaveRecovery::removeTree(oldFolder);
    return true;
}

SaveFolderWriter::Written SaveFolderWriter::writeFileSafely(const std::string& path, const std::string& content)
{
    const std::string temporary = SaveFolderNames::temporaryPathFor(path);
    std::string why;
    if (!SaveDisk::writeFile(temporary, content, why) || !SaveDisk::rename(temporary, path, why)) {
        removeTemporary(temporary);
        DataErrors::report(path, 0, "cannot be written: " + why);
        return Written::refused;
    }
    if (!SaveDisk::flushFolder(parentOf(path), why)) {
        DataErrors::report(path, 0, "was written but its folder cannot be flushed to the disk: " + why);
        return Written::unflushed;
    }
    return Written::durable;
}
