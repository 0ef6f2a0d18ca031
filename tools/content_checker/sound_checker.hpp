#pragma once
#include "content_index.hpp"
#include "finding_report.hpp"

#include <string>

// Checks a room's optional sound.txt: each line is "music <track>" or
// "footsteps <surface>", with a track that exists as Files/music/<track>.wav
// (after the build has made the music) and a surface the game knows.
void checkRoomSound(const std::string& roomId, FindingReport& report, const ContentIndex& index);
