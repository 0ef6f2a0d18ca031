#pragma once
#include "content_index.hpp"
#include "finding_report.hpp"
#include "script_checker.hpp"

#include <string>

// Checks one room folder: the grid of format.txt, its cell type records with
// their action records, the room picture, and what needs the whole room (an
// interaction that can never be faced, a passage that never fires or whose
// arrival point is solid).
void checkRoom(const std::string& roomId, FindingReport& report, ContentIndex& index);
