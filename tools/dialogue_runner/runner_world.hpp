#pragma once
#include "dialogue_player.hpp"
#include "runner_options.hpp"

#include <string>

// Reads the item tables of a Files folder into the game's item database so
// that gifts and "inv" conditions work. Their pictures are not loaded (the
// runner shows none), so no graphics context is ever set up. Problems in the
// tables are reported on the error stream.
void loadItemTablesWithoutPictures(const std::string& filesDir);

// Replaces `currentSave` by an empty save that lives in memory only (it is
// never written), then sets the starting variables, listing them in the transcript.
void startInMemorySave(const RunnerOptions& options, Transcript& transcript);

// Plays what Z or Enter would start on a cell of a room: the first action of
// the cell's code that is an interaction, or a branch whose condition (as the
// variables stand) selects one. Returns 0 when the dialogue ended, 1 when it
// stopped for a missing choice or answer, 2 when the room or cell holds none.
int playRoomCell(const RunnerOptions& options, DialoguePlayer& player, Transcript& transcript);

// Plays a sequence file; the same results.
int playSequenceFile(const RunnerOptions& options, DialoguePlayer& player, Transcript& transcript);
