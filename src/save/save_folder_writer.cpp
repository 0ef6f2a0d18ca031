#include "save/save_folder_writer.hpp"

#include "base/data_errors.hpp"
#include "base/folder_names.hpp"
#include "save/save_disk.hpp"
#include "base/png_writer.hpp"
#include "save/save_list.hpp"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {
const std::string savesFolder = "Files/saves";
const std::string listFileName = "saves.txt";

// Symbolic links are seen as themselves, never as what they point to.
fs::file_type typeOf(const std::string& path)
{
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type();
}

bool exists(const std::string& path)
{
    const fs::file_type type = typeOf(path);
    return type != fs::file_type::not_found && type != fs::file_type::none;
}

bool isRealFolder(const std::string& path)
{
    return typeOf(path) == fs::file_type::directory;
}

bool isRealFile(const std::string& path)
{
    return typeOf(path) == fs::file_type::regular;
}

// A new folder is trusted only once its last step, the marker, is there.
bool isComplete(const std::string& folder)
{
    return isRealFolder(folder) && isRealFile(folder + "/" + SaveFolderWriter::completeMarker);
}

// ".text.tmp.data" beside "text.data": the extension stays last, so that a
// temporary is still recognised by its kind.
std::string temporaryPathFor(const std::string& path)
{
    const fs::path target(path);
    return (target.parent_path() / ("." + target.stem().string() + ".tmp" + target.extension().string())).string();
}

std::string parentOf(const std::string& path)
{
    const std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

bool renameInto(const std::string& from, const std::string& to, std::string& why)
{
    return SaveDisk::rename(from, to, why);
}

// A temporary file that did not become what it stood for: its removal is one
// more step, and one that fails leaves it to the next start.
void removeTemporary(const std::string& path)
{
    std::string ignored;
    SaveDisk::removeTree(path, ignored);
}

bool removeTree(const std::string& path)
{
    std::string why;
    if (SaveDisk::removeTree(path, why))
        return true;
    DataErrors::report(path, 0, "cannot be removed: " + why);
    return false;
}

// Flushes "Files/saves/" so that the renames in it are on the disk; reported on failure.
bool flushSavesFolder(const std::string& what)
{
    std::string why;
    if (SaveDisk::flushFolder(savesFolder, why))
        return true;
    DataErrors::report(savesFolder, 0, "cannot be flushed to the disk (" + why + "); " + what);
    return false;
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

SaveFolderWriter::SaveFolderWriter(const std::string& saveName) : name(saveName), newFolder(newFolderOf(saveName))
{
    if (!ensureSavesFolder()) {
        good = false;
        return;
    }
    recover(name);
    // What recover() could not settle stays for the next start; writing now
    // would mix a third copy into it.
    if (exists(newFolder) || exists(oldFolderOf(name))) {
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
    if (madeNewFolder && !committed && exists(newFolder) &&
        (!isComplete(newFolder) || holdsASave(folderOf(name))))
        removeTree(newFolder);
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
        fail(folderOf(name), "could not write " + fileName + " (" + why + ")");
}

bool SaveFolderWriter::writePicture(const std::string& fileName, const sf::Image& picture)
{
    if (!good)
        return false;
    const std::string path = newFolder + "/" + fileName;
    std::string bytes;
    if (!PngWriter::encode(picture, bytes)) {
        DataErrors::report(path, 0, "the picture could not be encoded");
        return false;
    }
    const std::string temporary = temporaryPathFor(path);
    std::string why;
    if (SaveDisk::writeFile(temporary, bytes, why) && renameInto(temporary, path, why))
        return true;
    DataErrors::report(path, 0, "the picture could not be written whole (" + why + ")");
    removeTemporary(temporary);
    return false;
}

void SaveFolderWriter::keepOldFile(const std::string& fileName)
{
    const std::string oldPath = folderOf(name) + "/" + fileName;
    std::string content;
    if (good && isRealFolder(folderOf(name)) && isRealFile(oldPath) && readWholeFile(oldPath, content))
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
    if (!SaveDisk::writeUnflushedFile(newFolder + "/" + completeMarker,
                                      "text.data number.data meta.data thumbnail.png\n", why)) {
        fail(folderOf(name), std::string("could not write ") + completeMarker + " (" + why + ")");
        return false;
    }
    if (!SaveDisk::flushFolder(newFolder, why)) {
        fail(newFolder, "cannot be flushed to the disk: " + why);
        return false;
    }
    const std::string folder = folderOf(name);
    const std::string oldFolder = oldFolderOf(name);
    const bool hadFolder = exists(folder);
    if (hadFolder && !renameInto(folder, oldFolder, why)) {
        fail(folder, "cannot be replaced: " + why);
        return false;
    }
    if (!renameInto(newFolder, folder, why)) {
        std::string ignored;
        if (hadFolder)
            renameInto(oldFolder, folder, ignored);
        fail(folder, "cannot be replaced: " + why);
        return false;
    }
    committed = true;
    // Until the swap is on the disk, the old copy is the one a crash may bring back.
    if (!flushSavesFolder("the previous copy is kept as " + oldFolder + " and the save counts as not written")) {
        good = false;
        return false;
    }
    if (hadFolder)
        removeTree(oldFolder);
    return true;
}

std::string SaveFolderWriter::folderOf(const std::string& saveName)
{
    return savesFolder + "/" + saveName;
}

std::string SaveFolderWriter::newFolderOf(const std::string& saveName)
{
    return savesFolder + "/." + saveName + ".new";
}

std::string SaveFolderWriter::oldFolderOf(const std::string& saveName)
{
    return savesFolder + "/." + saveName + ".old";
}

SaveFolderWriter::Written SaveFolderWriter::writeFileSafely(const std::string& path, const std::string& content)
{
    const std::string temporary = temporaryPathFor(path);
    std::string why;
    if (!SaveDisk::writeFile(temporary, content, why) || !renameInto(temporary, path, why)) {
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

bool SaveFolderWriter::holdsASave(const std::string& folder)
{
    return isComplete(folder) || (isRealFolder(folder) && isRealFile(folder + "/text.data"));
}

void SaveFolderWriter::recover(const std::string& saveName)
{
    const std::string folder = folderOf(saveName);
    const std::string newer = newFolderOf(saveName);
    const std::string older = oldFolderOf(saveName);
    std::string why;
    if (!holdsASave(folder)) {
        const bool newerWhole = isComplete(newer);
        const std::string source = newerWhole ? newer : holdsASave(older) ? older : std::string();
        if (source.empty()) {
            if (exists(newer) || exists(older))
                DataErrors::report(folder, 0, "holds no save and nothing complete is left to take its place; "
                                              "the leftovers stay as they are");
            return;
        }
        // Whatever stands in the save's place is not a save (an empty folder, a
        // file, a symbolic link, which goes without what it points to): the
        // complete copy takes the place.
        if (exists(folder) && !removeTree(folder))
            return;
        if (!renameInto(source, folder, why)) {
            DataErrors::report(source, 0, "cannot be put in place (" + why + "); tried again at the next start");
            return;
        }
        DataErrors::report(folder, 0, newerWhole ? "finished a save that was interrupted"
                                                 : "put back as it was before an interrupted save");
    }
    if (!exists(newer) && !exists(older))
        return;
    // The save is in place; once that is on the disk the other copies are garbage.
    if (!flushSavesFolder("its leftovers stay until the next start"))
        return;
    for (const std::string& leftover : {newer, older})
        if (exists(leftover))
            removeTree(leftover);
}

namespace {
// The save whose temporary folder this entry of "Files/saves/" is (".<name>.new"
// or ".<name>.old"), or nothing when it is not one.
bool temporaryOf(const std::string& entryName, const std::string& suffix, std::string& saveName)
{
    if (entryName.size() <= suffix.size() + 1 || entryName[0] != '.' ||
        entryName.compare(entryName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    saveName = entryName.substr(1, entryName.size() - suffix.size() - 1);
    return SaveFolderWriter::isSaveFolderName(saveName);
}

std::vector<std::string> entriesOfSavesFolder()
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(savesFolder, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}

void SaveFolderWriter::recoverAll(const std::vector<std::string>& settled, const std::vector<std::string>& untouched,
                                  bool deletionsKnown)
{
    for (const std::string& saveName : settled)
        recover(saveName);
    std::set<std::string> kept(settled.begin(), settled.end());
    kept.insert(untouched.begin(), untouched.end());
    const std::string listTemporary = fs::path(temporaryPathFor(savesFolder + "/" + listFileName)).filename().string();
    std::vector<std::string> garbage;
    for (const std::string& entryName : entriesOfSavesFolder()) {
        const std::string path = savesFolder + "/" + entryName;
        std::string saveName;
        if (entryName == listTemporary)
            garbage.push_back(path);
        else if (temporaryOf(entryName, ".new", saveName) && !kept.count(saveName) && !isComplete(path))
            garbage.push_back(path);
        else if (temporaryOf(entryName, ".old", saveName) && !kept.count(saveName) &&
                 (deletionsKnown || !holdsASave(path)))
            garbage.push_back(path);
    }
    for (const std::string& path : garbage)
        removeTree(path);
}

std::vector<SaveFolderWriter::FoundSave> SaveFolderWriter::savesOnDisk()
{
    std::set<std::string> names;
    for (const std::string& entryName : entriesOfSavesFolder()) {
        std::string saveName;
        if (isSaveFolderName(entryName))
            names.insert(entryName);
        else if (temporaryOf(entryName, ".new", saveName) || temporaryOf(entryName, ".old", saveName))
            names.insert(saveName);
    }
    std::vector<FoundSave> found;
    for (const std::string& saveName : names) {
        if (isComplete(folderOf(saveName)))
            found.push_back({saveName, FoundSave::Copy::folder});
        else if (holdsASave(folderOf(saveName)))
            continue;  // written before the marker existed: only a list can vouch for it
        else if (isComplete(newFolderOf(saveName)))
            found.push_back({saveName, FoundSave::Copy::newer});
        else if (holdsASave(oldFolderOf(saveName)))
            found.push_back({saveName, FoundSave::Copy::older});
    }
    return found;
}

bool SaveFolderWriter::detachSaveFolder(const std::string& saveName)
{
    const std::string folder = folderOf(saveName);
    if (!exists(folder))
        return true;
    const std::string older = oldFolderOf(saveName);
    if (exists(older) && !removeTree(older))
        return false;
    std::string why;
    if (!renameInto(folder, older, why)) {
        DataErrors::report(folder, 0, "cannot be removed: " + why);
        return false;
    }
    if (!flushSavesFolder("the save stays")) {
        reattachSaveFolder(saveName);
        return false;
    }
    return true;
}

bool SaveFolderWriter::reattachSaveFolder(const std::string& saveName)
{
    const std::string folder = folderOf(saveName);
    const std::string older = oldFolderOf(saveName);
    if (exists(folder) || !exists(older))
        return true;
    std::string why;
    if (!renameInto(older, folder, why)) {
        DataErrors::report(older, 0, "cannot be put back (" + why + "); the next start puts it back");
        return false;
    }
    flushSavesFolder("the next start settles it");
    return true;
}

void SaveFolderWriter::removeLeftovers(const std::string& saveName)
{
    for (const std::string& leftover : {oldFolderOf(saveName), newFolderOf(saveName)})
        if (exists(leftover))
            removeTree(leftover);
}

bool SaveFolderWriter::isTakenByOther(const std::string& saveName)
{
    const std::string folder = folderOf(saveName);
    return exists(folder) && !isRealFolder(folder);
}

bool SaveFolderWriter::ensureSavesFolder()
{
    std::string why;
    if (SaveDisk::createFolders(savesFolder, why))
        return true;
    DataErrors::report(savesFolder, 0, "cannot be created: " + why);
    return false;
}

std::string SaveFolderWriter::foldedName(const std::string& saveName)
{
    std::string folded = saveName;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

bool SaveFolderWriter::isSaveFolderName(const std::string& saveName)
{
    return FolderNames::isPlainFolderName(saveName, maxSaveNameLength) && foldedName(saveName) != listFileName;
}
