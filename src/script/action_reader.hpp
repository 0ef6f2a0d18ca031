#pragma once
#include "script/action.hpp"

#include <istream>
#include <memory>
#include <string>
#include <vector>

// Reads one action record from a room, sequence or branch:
//   <line count> <type character> <rest of the line, ignored>
//   <line count whole lines, kept verbatim>
//   <the kind's extra data, read by its read()>
// The count and type are formatted input, so they may share a line with other
// numbers. A record that cannot be read whole (no count, no type, a negative
// count, or fewer lines than its count) is reported with `origin` and its line
// and gives a plain Action that does nothing; the result is never null.
std::unique_ptr<Action> readAction(std::istream& in, const std::string& origin = "");

// The action of the kind named by `type`, built from the record's lines;
// a plain Action for a type character no kind uses.
std::unique_ptr<Action> createAction(char type, std::vector<std::string> lines);
