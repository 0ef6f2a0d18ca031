#include "save/save_list.hpp"

#include "core/asset_files.hpp"
#include "core/data_errors.hpp"
#include "core/local_date.hpp"
#include "save/save_folder_writer.hpp"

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

bool isListed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A listed name that differs from this one only in upper and lower case.
bool isListedInAnyCase(const std::vector<std::string>& names, const std::string& name)
{
    const std::string folded = SaveFolderWriter::foldedName(name);
    return std::any_of(names.begin(), names.end(),
                       [&folded](const std::string& listed) { return SaveFolderWriter::foldedName(listed) == folded; });
}

// Two listed spellings that this file system takes for one folder.
bool sharesAFolderWith(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& listed : names) {
        std::error_code error;
        if (SaveFolderWriter::foldedName(listed) == SaveFolderWriter::foldedName(name) &&
            std::filesystem::equivalent(SaveFolderWriter::folderOf(listed), SaveFolderWriter::folderOf(name), error))
            return true;
    }
    return false;
}

// The first word is the number of saves, then come that many names, one per
// line as written (any blanks or line breaks between them are accepted). A name
// that could not be a save folder, or that is listed twice (also in another
// case, where this file system folds case), is skipped: such an entry would let a
// deletion reach outside "Files/saves/", or another entry, or two saves share a folder.
std::vector<std::string> readSaveListFile()
{
    std::vector<std::string> names;
    std::istringstream in;
    if (!AssetFiles::open(in, saveListPath))
        return names;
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
                    DataErrors::report(saveListPath, lineNumber, "does not start with the number of saves; no save is listed");
                    return names;
                }
                continue;
            }
            ++wordsRead;
            if (!SaveFolderWriter::isSaveFolderName(word))
                DataErrors::report(saveListPath, lineNumber, "\"" + word + "\" cannot be a save's name; skipped");
            else if (isListed(names, word) || sharesAFolderWith(names, word))
                DataErrors::report(saveListPath, lineNumber, "\"" + word + "\" is listed twice; skipped");
            else
                names.push_back(word);
        }
    }
    return names;
}

SaveFolderWriter::Written writeSaveListFile()
{
    std::ostringstream content;
    content << saveNames.size() << '\n';
    for (const std::string& name : saveNames)
        content << name << '\n';
    if (!SaveFolderWriter::ensureSavesFolder())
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
    SaveFolderWriter::ensureSavesFolder();
    const std::vector<std::string> names = readSaveListFile();
    // Before any summary is read: a save whose last write was cut short is put
    // back together first.
    SaveFolderWriter::recoverAll(names);
    for (const std::string& name : names) {
        if (SaveFolderWriter::isTakenByOther(name)) {
            DataErrors::report(SaveFolderWriter::folderOf(name), 0, "is not a folder of its own; the save is not listed");
            continue;
        }
        saveNames.push_back(name);
        saveSummaries.emplace_back(name, true);
    }
    return saveNames;
}

bool deleteSave(const std::string& name)
{
    saveList();
    const auto found = std::find(saveNames.begin(), saveNames.end(), name);
    if (found == saveNames.end()) {
        DataErrors::report(saveListPath, 0, "no save called \"" + name + "\" to delete");
        return false;
    }
    // The folder goes first: if it cannot, the save stays listed and whole.
    if (!SaveFolderWriter::detachSaveFolder(name)) {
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
        SaveFolderWriter::reattachSaveFolder(name);
        DataErrors::report(saveListPath, 0, "cannot be rewritten; \"" + name + "\" stays listed");
        return false;
    case SaveFolderWriter::Written::unflushed:
        // The new list may not be on the disk yet: the moved folder stays until the
        // next start, which puts it back if a crash brought the old list back.
        return true;
    case SaveFolderWriter::Written::durable:
        SaveFolderWriter::removeLeftovers(name);
        return true;
    }
    return true;
}

bool writeSaveList()
{
    return writeSaveListFile() != SaveFolderWriter::Written::refused;
}

bool isAcceptableSaveName(const std::string& name)
{
    return SaveFolderWriter::isSaveFolderName(name) && !isListedInAnyCase(saveList(), name) &&
           !SaveFolderWriter::isTakenByOther(name);
}

void resetSaveList()
{
    saveNames.clear();
    saveSummaries.clear();
    listLoaded = false;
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
