/*
 * Runs one check of a Files folder and returns every finding in one FindingReport. It first strips
 * trailing slashes from the folder path and collects the room ids and portrait names into a shared
 * ContentIndex. Then it runs the per-file checks: the item tables, each room with its sound, and
 * the sequence files. Last come the checks across files (ways back, variables, quest items,
 * picture colours), which read what the earlier steps gathered. The cross-file checks must stay
 * after the per-file ones, or the passages, variable uses and scripts they look at would still be
 * incomplete.
 */
#include "content_checker.hpp"

#include "content_index.hpp"
#include "item_table_checker.hpp"
#include "name_suggestion.hpp"
#include "picture_colour_checker.hpp"
#include "quest_checker.hpp"
#include "room_checker.hpp"
#include "script_checker.hpp"
#include "sound_checker.hpp"
#include "source_text.hpp"
#include "state/game_variables.hpp"
#include "base/folder_names.hpp"
#include "world/room_ids.hpp"

#include <filesystem>
#include <map>

namespace {
// Keeps the ids of subfolders of <filesDir>/rooms that pass RoomIds::isRoomId and hold a
// format.txt. A name that breaks the id rule is an error and is skipped, while a portability
// problem is only a warning and the room is still kept. A missing or unreadable rooms folder gives
// an empty set with no finding.
std::set<std::string> roomFolders(const std::string& filesDir, FindingReport& report)
{
    std::set<std::string> rooms;
    std::error_code error;
    const std::string folder = filesDir + "/rooms";
    // The error_code overloads make a failing folder or entry end the loop instead of throwing.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_directory())
            continue;
        const std::string id = it->path().filename().string();
        if (!RoomIds::isRoomId(id)) {
            report.error({folder + "/" + id + "/", 0, 0, ""},
                         "the folder name is not a room id (" + std::string(RoomIds::rule) + "): the game never enters it");
            continue;
        }
        const std::string problem = FolderNames::portabilityProblem(id);
        if (!problem.empty())
            report.warning({folder + "/" + id + "/", 0, 0, ""},
                           "the room id is not one folder on every desktop (" + problem +
                               "): players on Windows may never enter this room");
        // Only folders with a format.txt enter the set, so the later per-room checks run on these
        // alone.
        if (fileExists(folder + "/" + id + "/format.txt"))
            rooms.insert(id);
        else
            report.warning({folder + "/" + id + "/", 0, 0, ""}, "a room folder without format.txt is no room");
    }
    return rooms;
}

// Checks each <name>.txt in Files/sequences as a dialogue. A missing welcome.txt is an error with
// a suggestion from the other names: 'welcom' is one edit from 'welcome', and 7 bytes allow two
// edits.
void checkSequenceFiles(FindingReport& report, ContentIndex& index)
{
    const std::string folder = index.filesDir + "/sequences";
    const std::set<std::string> names = fileNamesEndingWith(folder, ".txt");
    if (names.count("welcome") == 0)
        report.error({folder + "/welcome.txt", 0, 0, ""},
                     "the opening sequence of a new game is missing" + didYouMean("welcome", names));
    for (const std::string& name : names) {
        SourceFile file;
        // An unreadable file is reported and skipped, and the remaining sequence files are still
        // checked.
        if (!file.load(folder + "/" + name + ".txt")) {
            report.error({file.path, 0, 0, ""}, "the sequence file cannot be read");
            continue;
        }
        std::vector<TextLine> lines = wholeLines(file, 0, file.lines.size());
        // The game keeps the empty line after a file's last line break.
        if (file.endsWithLineBreak)
            lines.push_back({&file, static_cast<int>(file.lines.size()), 0, ""});
        ScriptChecker(report, index).checkSequence(lines);
        // Marks the script most recently added to index.scripts as the opening one; the empty test
        // keeps back() off an empty vector.
        if (name == "welcome" && !index.scripts.empty())
            index.scripts.back().opening = true;
    }
}

// Warns at each passage A to B between two different existing rooms when no passage anywhere goes
// B to A. Example: the passages kitchen→hall, hall→kitchen and hall→cellar give one warning, on
// hall→cellar. Passages into rooms missing from index.rooms, and passages into the same room, are
// skipped.
void checkWaysBack(FindingReport& report, const ContentIndex& index)
{
    std::set<std::pair<std::string, std::string>> links;
    for (const PassageUse& passage : index.passages)
        links.emplace(passage.fromRoom, passage.targetRoom);
    for (const PassageUse& passage : index.passages) {
        if (index.rooms.count(passage.targetRoom) == 0 || passage.targetRoom == passage.fromRoom)
            continue;
        if (links.count({passage.targetRoom, passage.fromRoom}) == 0)
            report.warning(passage.where, "no way back: room '" + passage.targetRoom + "' has no passage to '" +
                                              passage.fromRoom + "'");
    }
}

// Warns at each read of a variable that no record writes and that the game itself does not write.
// Suggestions draw on the written names plus GameVariables::all, so a misspelling of either kind
// finds its match.
void checkVariablesWritten(FindingReport& report, const ContentIndex& index)
{
    std::set<std::string> written;
    for (const VariableUse& use : index.variableWrites)
        written.insert(use.name);
    std::set<std::string> known = written;
    for (const std::string& name : GameVariables::all)
        known.insert(name);
    for (const VariableUse& use : index.variableReads) {
        if (written.count(use.name) || ContentIndex::writtenByTheGame(use.name))
            continue;
        report.warning(use.where, "variable '" + use.name + "' is read here but never written anywhere" +
                                      didYouMean(use.name, known));
    }
}
}

FindingReport checkContent(const std::string& filesDir)
{
    FindingReport report;
    ContentIndex index;
    index.filesDir = filesDir;
    // Example: "build/game/Files//" becomes "build/game/Files", so later paths built as filesDir +
    // "/..." carry one slash; the size test leaves a lone "/" alone.
    while (index.filesDir.size() > 1 && index.filesDir.back() == '/')
        index.filesDir.pop_back();

    index.rooms = roomFolders(index.filesDir, report);
    // Portraits are the names before _face.png, so guard_face.png gives 'guard'.
    index.portraits = fileNamesEndingWith(index.filesDir + "/characters", "_face.png");
    checkItemTables(report, index);
    for (const std::string& room : index.rooms) {
        checkRoom(room, report, index);
        checkRoomSound(room, report, index);
    }
    checkSequenceFiles(report, index);
    checkWaysBack(report, index);
    checkVariablesWritten(report, index);
    checkQuestItems(report, index);
    checkPictureColours(index.filesDir, report);
    return report;
}
