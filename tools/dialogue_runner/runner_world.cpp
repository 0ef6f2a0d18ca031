/*
 * Prepares the game state that the dialogue runner plays against, then plays one dialogue from it.
 * The item tables are read without pictures. The save is replaced by a fresh one in memory, which
 * gets the starting numbers, texts and held items, each of them listed in the transcript. A
 * dialogue comes either from a sequence file, handed whole to the player, or from a room cell,
 * whose code's actions are searched for the first interaction, passing through branches by their
 * conditions. Both players return 0 when the dialogue ended, 1 when it stopped, and 2 when there
 * was nothing to play.
 */
#include "runner_world.hpp"

#include "dialogue/speech_manager.hpp"
#include "save/save_game.hpp"
#include "script/condition_action.hpp"
#include "script/interact_action.hpp"
#include "state/inventory.hpp"
#include "state/item_database.hpp"
#include "world/room.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {
// The parser writes a trace of branch sizes to standard output, where the transcript goes.
class QuietOutput final {
public:
    // Detaching the buffer makes every write to std::cout fail and be dropped; the constructor's
    // return value is the buffer to put back.
    QuietOutput() : saved(std::cout.rdbuf(nullptr)) {}
    ~QuietOutput()
    {
        std::cout.rdbuf(saved);
        // The failed writes leave badbit set on std::cout; without clearing it, the transcript
        // written there afterwards would be dropped as well.
        std::cout.clear();
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    std::streambuf* saved;
};

// The interaction that Z or Enter starts through this action, if any; a
// branch passes it on to the child its condition selects now.
InteractAction* interactionOf(Action& action, Transcript& transcript)
{
    if (auto* interaction = dynamic_cast<InteractAction*>(&action))
        return interaction;
    auto* branch = dynamic_cast<ConditionAction*>(&action);
    if (!branch || !branch->parser)
        return nullptr;
    // A negative outcome means the condition selects no child.
    const int outcome = branch->parser->evaluate();
    // The branch is logged before its outcome is range-checked, so a transcript shows even an
    // outcome that has no child.
    transcript.entry("branch", DialoguePlayer::describeCondition(*branch->parser) + " -> " +
                                   (outcome < 0 ? std::string("no outcome") : "outcome " + std::to_string(outcome)));
    // With two children, outcome 2 gives no interaction, just like a negative outcome.
    if (outcome < 0 || static_cast<std::size_t>(outcome) >= branch->children.size())
        return nullptr;
    // The recursion follows nested branches, so a branch whose selected child is another branch
    // still reaches an interaction.
    return interactionOf(*branch->children[static_cast<std::size_t>(outcome)], transcript);
}
}

void loadItemTablesWithoutPictures(const std::string& filesDir)
{
    const std::string typesPath = filesDir + "/items/types.txt";
    const std::string itemsPath = filesDir + "/items/items.txt";
    std::ifstream types(typesPath, std::ios::binary);
    std::ifstream itemList(itemsPath, std::ios::binary);
    if (!types.is_open() || !itemList.is_open()) {
        // Missing tables do not stop the run: the database flag is left as it was and only the
        // gifts are affected.
        std::cerr << "dialogue_runner: no item tables in " << filesDir << "/items: gifts give nothing\n";
        return;
    }
    // No picture is looked for and no texture made: a transcript needs no
    // graphics context, so the runner works without a display.
    readItemTypes(types, typesPath, itemTypes, PictureLoading::Skip);
    readItems(itemList, itemsPath, itemTypes, items, PictureLoading::Skip);
    // The flag is set only once both tables have been read.
    itemDatabaseLoaded = true;
}

void startInMemorySave(const RunnerOptions& options, Transcript& transcript)
{
    // A listed save of this name is not looked for: the store is emptied at once.
    setCurrentSave(std::make_unique<SaveGame>("dialogue_runner", true));
    // Clearing both stores means that only the variables given on the command line exist when the
    // dialogue starts.
    currentSave->textVariables.clear();
    currentSave->numberVariables.clear();
    for (const auto& [name, value] : options.numbers) {
        // setNumber takes the value first and the name second, unlike setText below.
        currentSave->setNumber(std::stoi(value), name);
        transcript.entry("start", "number " + name + " = " + value);
    }
    for (const auto& [name, value] : options.texts) {
        currentSave->setText(name, value);
        transcript.entry("start", "text " + name + " = \"" + value + "\"");
    }
    for (const auto& [item, count] : options.held) {
        // A refused item is noted in the transcript, and the run goes on without it.
        const bool given = giveItem(item, count);
        transcript.entry("start", "holds " + std::to_string(count) + " " + item +
                                      (given ? std::string() : "  (refused: unknown item or full inventory)"));
    }
}

int playSequenceFile(const RunnerOptions& options, DialoguePlayer& player, Transcript& transcript)
{
    // A missing sequence file gives exit code 2, the same as a missing room or a cell with nothing
    // to play.
    if (!std::filesystem::is_regular_file(options.sequencePath)) {
        std::cerr << "dialogue_runner: no sequence file " << options.sequencePath << "\n";
        return 2;
    }
    transcript.entry("sequence", options.sequencePath);
    std::unique_ptr<SpeechManager> manager;
    {
        // The scope ends before playback, so the parser's trace is dropped while the transcript on
        // std::cout is written again.
        QuietOutput quiet;
        manager = std::make_unique<SpeechManager>(options.sequencePath);
    }
    const bool finished = player.play(*manager);
    transcript.entry("end", finished ? "the sequence has ended" : "the dialogue stopped");
    return finished ? 0 : 1;
}

int playRoomCell(const RunnerOptions& options, DialoguePlayer& player, Transcript& transcript)
{
    const std::string path = options.filesDir + "/rooms/" + options.roomId + "/format.txt";
    std::ifstream format(path, std::ios::binary);
    if (!format.is_open()) {
        std::cerr << "dialogue_runner: no room file " << path << "\n";
        return 2;
    }
    std::unique_ptr<Room> room;
    {
        QuietOutput quiet;
        room = std::make_unique<Room>(options.roomId, format, path);
    }
    // Both the column and the row must be smaller than the room's size, e.g. column 10 in a room
    // 10 cells wide is refused.
    if (options.column >= room->width || options.row >= room->height) {
        std::cerr << "dialogue_runner: cell " << options.column << "," << options.row << " is outside the "
                  << room->width << " x " << room->height << " room " << options.roomId << "\n";
        return 2;
    }
    // The cells are stored row by row: column 3, row 2 of a room 10 wide is index 3 + 10 × 2 = 23.
    const int code = room->cells[static_cast<std::size_t>(options.column + room->width * options.row)];
    transcript.entry("room", options.roomId + ", cell " + std::to_string(options.column) + "," +
                                 std::to_string(options.row) + " (code " + std::to_string(code) + ")");
    // The actions are tried in their stored order, and the first one that leads to an interaction
    // is the only one played.
    for (const std::unique_ptr<Action>& action : room->cellTypes[static_cast<std::size_t>(code)].actions) {
        InteractAction* interaction = interactionOf(*action, transcript);
        if (!interaction)
            continue;
        const bool finished = player.playLines(interaction->lines, path + ", interaction record");
        transcript.entry("end", finished ? "the speech box has ended" : "the dialogue stopped");
        return finished ? 0 : 1;
    }
    std::cerr << "dialogue_runner: nothing to talk to on cell " << options.column << "," << options.row << " of "
              << options.roomId << " (code " << code << ")\n";
    return 2;
}
