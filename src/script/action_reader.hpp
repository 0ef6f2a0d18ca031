#pragma once
#include "base/data_errors.hpp"
#include "script/action.hpp"
#include "script/record_place.hpp"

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
// count, or fewer lines than its count) is reported with its file and line and
// gives a plain Action that does nothing; the result is never null. Every
// report, also of the kinds and of nested branches, goes through `lines`, so it
// names the file and line and counts towards the file's report cap.
std::unique_ptr<Action> readAction(std::istream& in, DataSource::Lines& lines);
// The same for a stream of its own, named `origin` in reports (line 1 is its first line).
std::unique_ptr<Action> readAction(std::istream& in, const std::string& origin = "");

// The action of the kind named by `type`, built from the record's lines;
// a plain Action for a type character no kind uses. A record its kind cannot
// use is reported at `place`.
std::unique_ptr<Action> createAction(char type, std::vector<std::string> lines, const RecordPlace& place = {});
