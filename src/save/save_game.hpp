#pragma once
#include "save/save_writer.hpp"
#include "state/variable_store.hpp"

#include <SFML/System/Clock.hpp>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

class SaveThumbnail;
struct SaveSummary;

// The game being played as a save: its variables (VariableStore), the save
// slot it belongs to, the play clock, and how all of it is written to its
// folder and read back. The one in use is `currentSave`.
class SaveGame final : public VariableStore {
public:
    // load set: built from the folder of a listed save.
    // load clear: a new save, created on disk at once: its folder is written in
    // full, and only then is it listed. When the name is refused or that first
    // write fails it is listed nowhere (listIndex -1, reported): the name stays
    // free and the caller tells the player. The caller checks a new name with
    // isAcceptableSaveName first.
    SaveGame(const std::string& name, bool load);
    // Waits for a write under way.
    ~SaveGame();
    SaveGame(const SaveGame&) = delete;
    SaveGame& operator=(const SaveGame&) = delete;

    // Writes the save folder: thumbnail of the game's world, variables, date and
    // play time. A variable that would break the one-line-per-variable format (a
    // line break in its name or text, an "=" in its name) is refused: left out of
    // the files and reported. A write that did not reach the disk leaves
    // unsavedChanges set. Returns once the write is done: startWrite() and
    // finishWrite().
    void write();

    // The same write, returning at once: the thumbnail is taken and the
    // variables, date and play time are copied now, on the game thread, as they
    // are at this moment; the picture's encoding and the disk steps run on the
    // save's own worker (SaveWriter), and changes made meanwhile are left for
    // the next write. A write still under way is waited for first.
    void startWrite();
    // The outcome of the write started last, without waiting (SaveWriter::poll):
    // written or failed once it is done, and a failed one sets unsavedChanges
    // again. The game thread asks, on a later frame.
    SaveWriter::Outcome collectWrite();
    // The same, waiting for a write under way to finish.
    SaveWriter::Outcome finishWrite();
    // A write was started and its outcome is not collected yet.
    bool writing() const { return writer.busy(); }

    // The two halves of the line format, without the disk: what write() puts
    // into text.data and number.data for these variables (a refused one is left
    // out and reported against path), and what a load reads back from such lines.
    static std::string variableFileText(const std::map<std::string, std::string>& texts, const std::string& path);
    static std::string variableFileText(const std::map<std::string, std::int32_t>& numbers, const std::string& path);
    static std::map<std::string, std::string> readTextVariables(std::istream& in);
    static std::map<std::string, std::int32_t> readNumberVariables(std::istream& in);

    std::string saveName;
    std::string saveFolder;
    sf::Clock playClock;
    std::int32_t listIndex = 0;

private:
    // write() and startWrite(): a listed save is written at that pace, any other reported.
    void startListedWrite(SaveWriter::Pace pace);
    // Starts writing the folder with this summary's date and play time.
    void startFolderWrite(SaveSummary& summary, SaveWriter::Pace pace);
    SaveWriter::Outcome applied(SaveWriter::Outcome outcome);

    // Kept from one write to the next: the drawing surface and the writer's buffers.
    std::unique_ptr<SaveThumbnail> thumbnail;
    SaveWriter writer;
};

// The save in use; null until a new game is named or a save is played. Only
// setCurrentSave() and clearCurrentSave() own what it points to; everything
// else reads it (a test or tool may point it at a save it keeps itself, which
// those two never free).
extern SaveGame* currentSave;
// Makes `save` the one in use, owned from now on; the one owned before is freed
// once the new one is in place.
void setCurrentSave(std::unique_ptr<SaveGame> save);
// No save in use any more; the one owned is freed.
void clearCurrentSave();
