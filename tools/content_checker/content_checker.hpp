#pragma once
#include "finding_report.hpp"

#include <string>

// Checks a whole Files folder: every room folder (Files/rooms/*/format.txt)
// with its action records and the dialogues inside them, every sequence file
// (Files/sequences/*.txt), the item tables, and the names they use (rooms,
// items, pictures, portraits, variables). Pictures are drawn at build time,
// so the folder to check is the built one (build/<cfg>/game/Files).
FindingReport checkContent(const std::string& filesDir);
