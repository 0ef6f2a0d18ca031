/*
 * Builds the paths of a save's folder, its ".new" and ".old" temporary folders and a file's
 * temporary as plain strings, and recognises temporary folder names among the entries of the saves
 * folder. isSaveFolderName is the gate for both: a temporary counts only when the name inside it
 * passes.
 */
#include "save/save_folder_names.hpp"

#include "base/folder_names.hpp"
#include "save/save_list.hpp"

#include <filesystem>

namespace fs = std::filesystem;

std::string SaveFolderNames::folderOf(const std::string& saveName)
{
    return std::string(savesFolder) + "/" + saveName;
}

std::string SaveFolderNames::newFolderOf(const std::string& saveName)
{
    return std::string(savesFolder) + "/." + saveName + ".new";
}

std::string SaveFolderNames::oldFolderOf(const std::string& saveName)
{
    return std::string(savesFolder) + "/." + saveName + ".old";
}

// The extension stays last, so that a temporary is still recognised by its kind.
std::string SaveFolderNames::temporaryPathFor(const std::string& path)
{
    const fs::path target(path);
    // For "Files/saves/a/text.data" this gives "Files/saves/a/.text.tmp.data".
    return (target.parent_path() / ("." + target.stem().string() + ".tmp" + target.extension().string())).generic_string();
}

bool SaveFolderNames::temporaryOf(const std::string& entryName, const std::string& suffix, std::string& saveName)
{
    // The entry must be longer than the dot plus the suffix, so the name between them is never
    // empty.
    if (entryName.size() <= suffix.size() + 1 || entryName[0] != '.' ||
        entryName.compare(entryName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // For ".a.new" with ".new": the length is 6, so substr(1, 1) gives "a".
    saveName = entryName.substr(1, entryName.size() - suffix.size() - 1);
    return isSaveFolderName(saveName);
}

std::string SaveFolderNames::foldedName(const std::string& saveName)
{
    std::string folded = saveName;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

bool SaveFolderNames::isSaveFolderName(const std::string& saveName)
{
    // Compared folded, so "SAVES.TXT" is refused as well.
    return FolderNames::isPlainFolderName(saveName, maxSaveNameLength) && foldedName(saveName) != listFileName;
}
