#pragma once
#include "dialogue/sequence_node.hpp"

#include <cstddef>
#include <string>
#include <vector>

// Where the lines of a sequence come from, for messages about them: the line
// at index i of the list is line firstLine + i of `source`.
struct SequenceOrigin {
    std::string source;
    int firstLine = 1;
};

// Parses the lines [first, last) of a dialogue sequence into a block of entries
// (text "*", choice ">", action "/", command "#", text input "?", condition ":").
// Never reads outside [first, last) and always moves forward: a line or entry
// outside the format is reported through DataErrors with its origin and line
// (the first few of a sequence, then how many more there were), and parsing
// goes on after it; counts reaching past the range are cut to it.
// Writes each condition branch size it reads to standard output (a parser trace).
BlockNode parseSequence(const std::vector<std::string>& lines, std::size_t first, std::size_t last,
                        const SequenceOrigin& origin = {});
