#include "save/save_list.hpp"

#include "base/asset_files.hpp"
#include "base/data_errors.hpp"
#include "base/folder_names.hpp"
#include "base/local_date.hpp"
#include "save/save_folder_names.hpp"
#include "save/save_folder_writer.hpp"
#include "save/save_recovery.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

std::vector<std::string> saveNames;
std::vector<SaveSummary> saveSummaries;

namespace {
const std::string saveListPath = "Files/saves/saves.txt";
bool listLoaded = false;
SaveListState listState = SaveListState::missing;
std::string listProblem;
std::string listNotice;

bool isListed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A listed name that differs from this one only in upper and lower case.
bool isListedInAnyCase(const std::vector<std::string>& names, const std::string& name)
{
    const std::string folded = SaveFolderNames::foldedName(name);
    return std::any_of(names.begin(), names.end(),
                       [&folded](const std::string& listed) { return SaveFolderNames::foldedName(listed) == folded; });
}

// Two listed spellings that this file system takes for one folder.
bool sharesAFolderWith(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& listed : names) {
        std::error_code error;
        if (SaveFolderNames::foldedName(listed) == SaveFolderNames::foldedName(name) &&
            std::filesystem::equivalent(SaveFolderNames::folderOf(listed), SaveFolderNames::folderOf(name), error))
            return true;
    }
    return false;
}

// What reading the list gave: the names, and whether there was a list at all
// or one that is there and cannot be read (with the reason).
struct ListRead {
    std::vector<std::string> names;
    SaveListState state = SaveListState::missing;
    std::string why;
};

ListRead unreadable(std::string why)
{
    ListRead read;
    read.state = SaveListState::unreadable;
    read.why = std::move(why);
    return read;
}

// The first word is the number of saves, then come that many names, one per
// line as written (any blanks or line breaks between them are accepted). A name
// that could not be a save folder, or that is listed twice (also in another
// case, where this file system folds case), is skipped: such an entry would let a
// deletion reach outside "Files/saves/", or another entry, or two saves share a folder.
// A list that is there but cannot be opened or read, or that does not start
// with its count, is unreadable: the game then changes nothing it names.
ListRead readSaveListFile()
{
    ListRead result;
    std::string content;
    std::string why;
    switch (AssetFiles::readFile(saveListPath, AssetFiles::maxTextBytes, content, why)) {
    case AssetFiles::Outcome::missing:
        return result;
    case AssetFiles::Outcome::unreadable:
        return unreadable(why);
    case AssetFiles::Outcome::read:
        break;
    }
    result.state = SaveListState::read;
    std::istringstream in(std::move(content));
    long long count = -1;
    long long wordsRead = 0;
    std::string line;
    for (int lineNumber = 1; wordsRead < count || count < 0; ++lineNumber) {
        if (!readTextLine(in, line))
            break;
        std::istringstream words(line);
        std::string word;
        while ((count < 0 || wordsRead < count) && words >> word) {
            if (count < 0) {
                std::istringstream number(word);
                if (!(number >> count) || count < 0) {
                    DataErrors::report(saveListPath, lineNumber, "does not start with the number of saves");
                    return unreadable("it does not start with the number of saves");
                }
                continue;
            }
            ++wordsRead;
            if (!SaveFolderNames::isSaveFolderName(word))
                DataErrors::report(saveListPath, lineNumber, "\"" + word + "\" cannot be a save's name; skipped");
            else if (isListed(result.names, word) || sharesAFolderWith(result.names, word))
                DataErrors::report(saveListPath, lineNumber, "\"" + word + "\" is listed twice; skipped");
            else
                result.names.push_back(word);
        }
    }
    return result;
}

// The saves on disk that the list does not name and that may be listed again:
// a complete copy under a name no listed save has in any case. With a list read
// whole, a save whose only copy is an old folder was deleted (the list was
// rewritten without it) and is not brought back; with no list at all, it may be
// the last copy of a save whose list was lost. Unreadable list: only saves in
// their own folder, which need no rename to be played.
std::vector<SaveRecovery::FoundSave> unlistedSaves(const ListRead& list)
{
    std::vector<SaveRecovery::FoundSave> found;
    for (const SaveRecovery::FoundSave& save : SaveRecovery::savesOnDisk()) {
        if (isListedInAnyCase(list.names, save.name))
            continue;
        using Copy = SaveRecovery::FoundSave::Copy;
        if (save.copy == Copy::folder || (list.state == SaveListState::missing) ||
            (list.state == SaveListState::read && save.copy == Copy::newer))
            found.push_back(save);
    }
    return found;
}

std::string countOf(std::size_t count)
{
    return count == 1 ? "1 save" : std::to_string(count) + " saves";
}

SaveFolderWriter::Written writeSaveListFile()
{
    std::ostringstream content;
    content << saveNames.size() << '\n';
    for (const std::string& name : saveNames)
        content << name << '\n';
    if (!SaveRecovery::ensureSavesFolder())
        return SaveFolderWriter::Written::refused;
    return SaveFolderWriter::writeFileSafely(saveListPath, content.str());
}

void readMeta(SaveSummary& summary, const std::string& path)
{
    std::istringstream in;
    if (!AssetFiles::open(in, path))
        return;  // no date and no play time, like a file of zeros
    std::int32_t values[4] = {0, 0, 0, 0};
    for (std::int32_t& value : values) {
        if (!(in >> value)) {
            DataErrors::report(path, DataErrors::lineAt(in), "needs four whole numbers; the save shows no date or play time");
            return;
        }
    }
    summary.day = values[0];
    summary.month = values[1];
    summary.year = values[2];
    summary.playSeconds = values[3];
    if (summary.playSeconds < 0) {
        DataErrors::report(path, 2, "negative play time read as 0");
        summary.playSeconds = 0;
    }
}

std::string padded(std::int32_t value)
{
    std::ostringstream text;
    text << std::setw(2) << std::setfill('0') << value;
    return text.str();
}
}

SaveSummary::SaveSummary(const std::string& name, bool load)
{
    if (!load) {
        const CalendarDate today = LocalDate::today();
        day = today.day;
        month = today.month;
        year = today.year;
        return;
    }
    readMeta(*this, "Files/saves/" + name + "/meta.data");
}

const std::vector<std::string>& saveList()
{
    if (listLoaded)
        return saveNames;
    listLoaded = true;
    SaveRecovery::ensureSavesFolder();
    const ListRead list = readSaveListFile();
    listState = list.state;
    listProblem = list.why;
    // Saves that no list names are offered back, after the listed ones, up to the slots.
    std::vector<std::string> found;
    std::vector<std::string> overSlots;
    for (const SaveRecovery::FoundSave& save : unlistedSaves(list)) {
        if (list.names.size() + found.size() < saveSlotCount && !isListedInAnyCase(found, save.name))
            found.push_back(save.name);
        else
            overSlots.push_back(save.name);
    }
    std::vector<std::string> names = list.names;
    names.insert(names.end(), found.begin(), found.end());
    if (list.state == SaveListState::unreadable) {
        // Nothing is settled, moved or removed: what the list would say is not known.
        DataErrors::report(saveListPath, 0, "cannot be read: " + list.why +
                                                "; no save is moved or removed and the list is not rewritten "
                                                "until it can be read");
    } else {
        // Before any summary is read: a save whose last write was cut short is put
        // back together first.
        SaveRecovery::recoverAll(names, overSlots, list.state == SaveListState::read);
    }
    for (const std::string& name : names) {
        if (SaveRecovery::isTakenByOther(name)) {
            DataErrors::report(SaveFolderNames::folderOf(name), 0,
                               "is not a folder of its own; the save is not listed");
            continue;
        }
        saveNames.push_back(name);
        saveSummaries.emplace_back(name, true);
    }
    for (const std::string& name : found)
        DataErrors::report(SaveFolderNames::folderOf(name), 0,
                           list.state == SaveListState::unreadable
                               ? "is a complete save; offered while the list cannot be read"
                               : "is a complete save that no list named; listed again");
    for (const std::string& name : overSlots)
        DataErrors::report(SaveFolderNames::folderOf(name), 0,
                           "is a save that no list names, and every save slot is taken; it stays on the disk unlisted");
    if (list.state == SaveListState::unreadable)
        listNotice = "The save list cannot be read: " + list.why +
                     ". Your saves stay as they are; New Game and Delete wait until it can be read.";
    else if (!found.empty() && writeSaveListFile() == SaveFolderWriter::Written::refused)
        listNotice = "Found " + countOf(found.size()) + " that the save list had lost, but the list cannot be rewritten.";
    else if (!found.empty())
        listNotice = "Found " + countOf(found.size()) + " that the save list had lost; listed again.";
    if (!overSlots.empty())
        listNotice += (listNotice.empty() ? "" : " ") + countOf(overSlots.size()) +
                      " more found on the disk do not fit in the save slots.";
    return saveNames;
}

SaveListState saveListState()
{
    saveList();
    return listState;
}

const std::string& saveListProblem()
{
    saveList();
    return listProblem;
}

const std::string& saveListNotice()
{
    saveList();
    return listNotice;
}

bool deleteSave(const std::string& name)
{
    saveList();
    if (listState == SaveListState::unreadable) {
        DataErrors::report(saveListPath, 0, "cannot be read (" + listProblem + "); \"" + name + "\" is not deleted");
        return false;
    }
    const auto found = std::find(saveNames.begin(), saveNames.end(), name);
    if (found == saveNames.end()) {
        DataErrors::report(saveListPath, 0, "no save called \"" + name + "\" to delete");
        return false;
    }
    // The folder goes first: if it cannot, the save stays listed and whole.
    if (!SaveRecovery::detachSaveFolder(name)) {
        DataErrors::report(saveListPath, 0, "\"" + name + "\" stays listed");
        return false;
    }
    const auto index = found - saveNames.begin();
    saveNames.erase(found);
    SaveSummary summary = std::move(saveSummaries[static_cast<std::size_t>(index)]);
    saveSummaries.erase(saveSummaries.begin() + index);
    // Until the list no longer names it, a crash brings the moved folder back.
    switch (writeSaveListFile()) {
    case SaveFolderWriter::Written::refused:
        // The list on disk still names the save: so do the memory and the folder.
        saveNames.insert(saveNames.begin() + index, name);
        saveSummaries.insert(saveSummaries.begin() + index, std::move(summary));
        SaveRecovery::reattachSaveFolder(name);
        DataErrors::report(saveListPath, 0, "cannot be rewritten; \"" + name + "\" stays listed");
        return false;
    case SaveFolderWriter::Written::unflushed:
        // The new list may not be on the disk yet: the moved folder stays until the
        // next start, which puts it back if a crash brought the old list back.
        return true;
    case SaveFolderWriter::Written::durable:
        SaveRecovery::removeLeftovers(name);
        return true;
    }
    return true;
}

bool writeSaveList()
{
    saveList();
    // A list that could not be read is never written over: it may name saves this one lacks.
    if (listState == SaveListState::unreadable) {
        DataErrors::report(saveListPath, 0, "cannot be read (" + listProblem + "); it is not rewritten");
        return false;
    }
    return writeSaveListFile() != SaveFolderWriter::Written::refused;
}

bool isAcceptableSaveName(const std::string& name)
{
    return SaveFolderNames::isSaveFolderName(name) && FolderNames::isPortable(name) &&
           !isListedInAnyCase(saveList(), name) &&
           listState != SaveListState::unreadable &&
           !SaveRecovery::isTakenByOther(name);
}

std::string whyNotANewSave(const std::string& name)
{
    if (saveList().size() < saveSlotCount && isAcceptableSaveName(name))
        return {};
    if (saveListState() == SaveListState::unreadable)
        return "the save list cannot be read";
    if (saveList().size() >= saveSlotCount)
        return "no free save slot";
    if (name.empty())
        return "type a name";
    if (name.size() > maxSaveNameLength)
        return "at most " + std::to_string(maxSaveNameLength) + " letters";
    for (const std::string& listed : saveList())
        if (listed == name)
            return "that name is taken";
    const std::string problem = FolderNames::portabilityProblem(name);
    if (!problem.empty() && FolderNames::isPlainFolderName(name, maxSaveNameLength))
        return problem;
    return "not a usable name";
}

void resetSaveList()
{
    saveNames.clear();
    saveSummaries.clear();
    listLoaded = false;
    listState = SaveListState::missing;
    listProblem.clear();
    listNotice.clear();
}

std::string monthName(int month)
{
    static const char* const names[12] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                                          "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    if (month < 1 || month > 12)
        return "?????";
    return names[month - 1];
}

std::string dateText(const SaveSummary& summary)
{
    return padded(summary.day) + " " + monthName(summary.month) + " " + std::to_string(summary.year);
}

std::string playTimeText(const SaveSummary& summary)
{
    const std::int32_t seconds = std::max<std::int32_t>(summary.playSeconds, 0);
    return std::to_string(seconds / 3600) + ":" + padded(seconds / 60 % 60) + ":" + padded(seconds % 60);
}
