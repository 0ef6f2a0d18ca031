#pragma once
#include "content_index.hpp"
#include "finding_report.hpp"
#include "source_text.hpp"

#include <cstdint>
#include <string>
#include <vector>

// One item of a "var" condition's interval list, where it stands in the text.
struct IntervalItem {
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::size_t start = 0;    // byte of the text where the item begins
    std::size_t end = 0;      // one past its last byte
    bool missingNumber = false;   // a '-' or '+' with no digits, read as 0
};

// Reads an interval list from byte `from` of `text` by the game's rules (items
// separated by spaces: n, n+, n-, n-m). Stops at a character that cannot begin
// an item and gives its byte in `stoppedAt` (npos when the text ended).
std::vector<IntervalItem> scanIntervals(const std::string& text, std::size_t from, std::size_t& stoppedAt);

// Checks the count of a gift of `item` (a gift record or an "inv give").
void checkGiftCount(const std::string& item, std::int64_t count, const Location& where, FindingReport& report,
                    const ContentIndex& index);

// Checks the condition text that starts at byte `start` of `line`: that a
// kind accepts it, that its intervals are sound, that the items it gives exist.
// Records the variable it reads. Gives the number of outcomes, or -1 when no
// kind accepts the text.
int checkCondition(const TextLine& line, std::size_t start, FindingReport& report, ContentIndex& index);
