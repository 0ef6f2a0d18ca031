#pragma once
#include "content_index.hpp"
#include "finding_report.hpp"

// Searches the story's states (the variables and the pockets that decide
// whether the story can go on) for an item the story asks for that a player
// can be left without, with no giver that ever hands it again: an item that
// can be thrown away must either be of a kept type or be given again while
// the player holds none and the story still asks for it. Uses the dialogues
// and item facts gathered in `index` by the other checks.
void checkQuestItems(FindingReport& report, const ContentIndex& index);
