#pragma once
#include <string>

// The names of everything in "Files/saves/": the saves' own folders, the two
// temporary folders a write or a deletion puts beside one (".<name>.new/" and
// ".<name>.old/"), the temporary file a file is written through, and the marker
// of a complete folder. Names only: nothing here looks at the disk.
class SaveFolderNames final {
public:
    static constexpr const char* savesFolder = "Files/saves";
    // The save list's own file in the saves folder.
    static constexpr const char* listFileName = "saves.txt";
    // The marker that the last step of a write puts into a complete folder.
    static constexpr const char* completeMarker = "complete.data";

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

    // "Files/saves/<name>" and the two temporary folders beside it.
    static std::string folderOf(const std::string& saveName);
    static std::string newFolderOf(const std::string& saveName);
    static std::string oldFolderOf(const std::string& saveName);
    // The temporary a file is written through before it is renamed into place:
    // ".text.tmp.data" beside "text.data".
    static std::string temporaryPathFor(const std::string& path);
    // The save whose temporary folder an entry of "Files/saves/" is (".<name>.new"
    // for suffix ".new", ".<name>.old" for ".old"); false when it is not one.
    static bool temporaryOf(const std::string& entryName, const std::string& suffix, std::string& saveName);
};
