#include "save/save_game.hpp"

#include "base/asset_files.hpp"
#include "base/data_errors.hpp"
#include "core/game.hpp"
#include "save/save_folder_names.hpp"
#include "save/save_recovery.hpp"
#include "save/save_list.hpp"
#include "save/save_thumbnail.hpp"
#include "state/game_variables.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>

SaveGame* currentSave = nullptr;

namespace {
// The owner of the save in use. Never destroyed, like the save it holds at
// exit: a console thread may still read currentSave while the program ends.
std::unique_ptr<SaveGame>& ownedSave()
{
    static std::unique_ptr<SaveGame>* const owned = new std::unique_ptr<SaveGame>;
    return *owned;
}
}

void setCurrentSave(std::unique_ptr<SaveGame> save)
{
    std::unique_ptr<SaveGame> previous = std::move(ownedSave());
    ownedSave() = std::move(save);
    currentSave = ownedSave().get();
}

void clearCurrentSave()
{
    currentSave = nullptr;
    ownedSave().reset();
}

namespace {
// A new save that the player was told could not be made: whatever of it reached
// the disk (a complete copy the list could not name, or one a failed swap left
// aside) goes, so that no later start lists it again beside the save the
// player makes under the next name. What cannot be removed is listed again then.
void discardNewSave(const std::string& name)
{
    if (SaveRecovery::detachSaveFolder(name))
        SaveRecovery::removeLeftovers(name);
}

// The digits at the start of the text (after blanks); 0 without any. A number
// beyond the 32-bit range is clamped to its nearest end.
std::int32_t leadingInteger(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    long long value = 0;
    in >> value;  // leaves 0 when nothing is read, the 64-bit limit when too large
    constexpr long long lowest = std::numeric_limits<std::int32_t>::min();
    constexpr long long highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
}

// Lines "key=value" split at the first "="; empty lines and lines without "="
// are ignored.
void readVariableLines(std::istream& in, const std::function<void(std::string, std::string)>& store)
{
    std::string line;
    while (readTextLine(in, line)) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            store(line.substr(0, equals), line.substr(equals + 1));
    }
}

bool holdsALineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// A variable reads back as written only when its name holds no "=" and neither
// its name nor its text holds a line break; anything else could add a variable
// of its own choosing to the save.
bool breaksTheLineFormat(const std::string& key, const std::string& value)
{
    return key.find('=') != std::string::npos || holdsALineBreak(key) || holdsALineBreak(value);
}
bool breaksTheLineFormat(const std::string& key, std::int32_t)
{
    return key.find('=') != std::string::npos || holdsALineBreak(key);
}

// The text with its control characters shown as \xNN, so a report stays one line.
std::string visible(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown;
}

template <typename Value>
std::string variableLines(const std::map<std::string, Value>& variables, const std::string& path)
{
    std::ostringstream lines;
    lines.imbue(std::locale::classic());
    for (const auto& [key, value] : variables) {
        if (breaksTheLineFormat(key, value)) {
            DataErrors::report(path, 0, "the variable \"" + visible(key) +
                                            "\" would not read back as written (a line break, or \"=\" in its name); "
                                            "it is not saved");
            continue;
        }
        lines << key << '=' << value << '\n';
    }
    return lines.str();
}

std::string metaText(const SaveSummary& summary)
{
    return std::to_string(summary.day) + " " + std::to_string(summary.month) + " " + std::to_string(summary.year) +
           "\n" + std::to_string(summary.playSeconds);
}

// Whole seconds only: the fraction since the last write is dropped, not carried.
void addPlayTime(SaveSummary& summary, sf::Clock& playClock)
{
    const long long seconds = playClock.getElapsedTime().asMicroseconds() / 1000000;
    const long long total = static_cast<long long>(summary.playSeconds) + seconds;
    summary.playSeconds = static_cast<std::int32_t>(std::min<long long>(total, std::numeric_limits<std::int32_t>::max()));
    playClock.restart();
}

std::int32_t indexInList(const std::string& name)
{
    const auto found = std::find(saveNames.begin(), saveNames.end(), name);
    return static_cast<std::int32_t>(found - saveNames.begin());
}
}

std::string SaveGame::variableFileText(const std::map<std::string, std::string>& texts, const std::string& path)
{
    return variableLines(texts, path);
}

std::string SaveGame::variableFileText(const std::map<std::string, std::int32_t>& numbers, const std::string& path)
{
    return variableLines(numbers, path);
}

std::map<std::string, std::string> SaveGame::readTextVariables(std::istream& in)
{
    std::map<std::string, std::string> texts;
    readVariableLines(in, [&texts](std::string key, std::string value) { texts.emplace(std::move(key), std::move(value)); });
    return texts;
}

std::map<std::string, std::int32_t> SaveGame::readNumberVariables(std::istream& in)
{
    std::map<std::string, std::int32_t> numbers;
    readVariableLines(in, [&numbers](std::string key, std::string value) {
        numbers.emplace(std::move(key), leadingInteger(value));
    });
    return numbers;
}

SaveGame::SaveGame(const std::string& name, bool load) : saveName(name), saveFolder("Files/saves/" + name + "/")
{
    if (load) {
        if (SaveFolderNames::isSaveFolderName(name)) {
            // A missing file holds no variables.
            std::istringstream texts;
            if (AssetFiles::open(texts, saveFolder + "text.data"))
                textVariables = readTextVariables(texts);
            std::istringstream numbers;
            if (AssetFiles::open(numbers, saveFolder + "number.data"))
                numberVariables = readNumberVariables(numbers);
        } else {
            DataErrors::report(saveFolder, 0, "is not a save folder; nothing is read");
        }
        listIndex = indexInList(name);
        return;
    }

    setText(GameVariables::saveName, name);
    // A name that cannot be a folder of its own never reaches the disk; such a
    // save is listed nowhere and write() leaves it in memory.
    if (!isAcceptableSaveName(name)) {
        DataErrors::report(saveFolder, 0, "is not an acceptable name for a new save; nothing is written");
        listIndex = -1;
        return;
    }
    // Creating the save is not play: it starts with no play time.
    playClock.restart();
    // The folder first, complete, and the list after: a save is listed only once
    // its folder holds a whole first write. A crash in between leaves a complete
    // folder that no list names, which the next start lists again.
    SaveSummary summary(name, false);
    startFolderWrite(summary, SaveWriter::Pace::awaited);
    if (finishWrite() != SaveWriter::Outcome::written) {
        DataErrors::report(saveFolder, 0, "the new save could not be written; it is not listed and its name stays free");
        discardNewSave(name);
        listIndex = -1;
        return;
    }
    saveNames.push_back(name);
    saveSummaries.push_back(std::move(summary));
    if (!writeSaveList()) {
        saveNames.pop_back();
        saveSummaries.pop_back();
        DataErrors::report(saveFolder, 0, "the save list cannot name the new save; it is not listed and its name stays free");
        discardNewSave(name);
        listIndex = -1;
        unsavedChanges = true;
        return;
    }
    listIndex = indexInList(name);
}

SaveGame::~SaveGame() = default;

void SaveGame::write()
{
    startListedWrite(SaveWriter::Pace::awaited);
    finishWrite();
}

void SaveGame::startWrite()
{
    startListedWrite(SaveWriter::Pace::background);
}

void SaveGame::startListedWrite(SaveWriter::Pace pace)
{
    finishWrite();
    // A save deleted from the list (or never listed) is not written: its
    // summary is gone, and writing would bring its folder back.
    const std::size_t index = static_cast<std::size_t>(listIndex);
    const bool listed = listIndex >= 0 && index < saveNames.size() && index < saveSummaries.size() &&
                        saveNames[index] == saveName;
    if (!listed) {
        DataErrors::report(saveFolder, 0, "this save is no longer listed; nothing is written");
        return;
    }
    startFolderWrite(saveSummaries[index], pace);
}

SaveWriter::Outcome SaveGame::collectWrite()
{
    return applied(writer.poll());
}

SaveWriter::Outcome SaveGame::finishWrite()
{
    return applied(writer.wait());
}

SaveWriter::Outcome SaveGame::applied(SaveWriter::Outcome outcome)
{
    if (outcome == SaveWriter::Outcome::failed)
        unsavedChanges = true;   // the save on disk is still the previous one
    return outcome;
}

void SaveGame::startFolderWrite(SaveSummary& summary, SaveWriter::Pace pace)
{
    unsavedChanges = false;
    // The clock is read before the picture is drawn, so the time spent drawing
    // and writing counts towards the next write instead.
    addPlayTime(summary, playClock);
    SaveWriter::Write& next = writer.next();
    next.saveName = saveName;
    if (!thumbnail)
        thumbnail = std::make_unique<SaveThumbnail>();
    // Without a picture (pixels left empty) the folder keeps its old one.
    thumbnail->take(theGame, next.pixels);
    next.pictureSize = {thumbnailWidth, thumbnailHeight};
    next.files.clear();
    next.files.emplace_back("text.data", variableFileText(textVariables, saveFolder + "text.data"));
    next.files.emplace_back("number.data", variableFileText(numberVariables, saveFolder + "number.data"));
    next.files.emplace_back("meta.data", metaText(summary));
    writer.start(pace);
}
