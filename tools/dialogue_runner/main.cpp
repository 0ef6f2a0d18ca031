// dialogue_runner: plays a dialogue sequence file, or the interaction on a
// cell of a room, without a window, with given starting variables, choices and
// typed answers, and prints the transcript. Exit code 0 when the dialogue
// ended, 1 when it stopped for a choice or answer that was not given, 2 when
// the command line or the files cannot be used.
#include "dialogue_player.hpp"
#include "runner_options.hpp"
#include "runner_world.hpp"
#include "state/item_database.hpp"

#include <iostream>

int main(int argc, char** argv)
{
    RunnerOptions options;
    std::string error;
    if (!parseRunnerOptions(argc, argv, options, error)) {
        std::cerr << "dialogue_runner: " << error << "\n" << runnerUsage;
        return 2;
    }
    Transcript transcript(std::cout);
    loadItemTablesWithoutPictures(options.filesDir);
    startInMemorySave(options, transcript);

    ScriptedPlayer scripted{options.choices, options.answers};
    DialoguePlayer player(transcript, scripted);
    const int result = options.roomId.empty() ? playSequenceFile(options, player, transcript)
                                              : playRoomCell(options, player, transcript);
    if (result == 0 && (scripted.nextChoice < scripted.choices.size() || scripted.nextAnswer < scripted.answers.size()))
        std::cerr << "dialogue_runner: " << scripted.choices.size() - scripted.nextChoice << " choice(s) and "
                  << scripted.answers.size() - scripted.nextAnswer << " answer(s) given were not used\n";
    // The game keeps its item records to the end; the runner frees them, so a
    // sanitized build finds no leak at exit.
    freeItemTables(itemTypes, items);
    return result;
}
