#pragma once
#include "base/data_errors.hpp"

#include <istream>
#include <string>

// Where an action record stands in its file, for the reports about it: the
// file, and the stream position of the record's count, whose line is looked
// up only when a report needs it. A place that is not known (the default)
// reports without a file or line.
class RecordPlace final {
public:
    RecordPlace() = default;
    RecordPlace(DataSource::Lines& fileLines, std::istream& stream, std::streamoff recordStart)
        : lines(&fileLines), in(&stream), start(recordStart)
    {
    }

    // The file line of the record's count and type; 0 when not known.
    int line() const;
    // The file's path; empty when not known.
    std::string path() const;
    // Reports a problem `below` lines under the record's first line (1: its
    // first text line). Within the file's report cap.
    void report(const std::string& message, int below = 0) const;

private:
    DataSource::Lines* lines = nullptr;
    std::istream* in = nullptr;
    std::streamoff start = -1;
};
