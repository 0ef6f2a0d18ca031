#pragma once
#include "script/condition_parser.hpp"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Both ends inclusive; a low end above the high end holds nothing.
struct Interval {
    std::int32_t low = 0;
    std::int32_t high = 0;
    bool contains(std::int32_t value) const { return low <= value && value <= high; }
    bool operator==(const Interval& other) const { return low == other.low && high == other.high; }
};

inline std::ostream& operator<<(std::ostream& out, const Interval& interval)
{
    return out << '[' << interval.low << ',' << interval.high << ']';
}

// A condition that selects the first of its intervals holding a value: one
// outcome per interval, in text order.
class IntervalConditionParser : public ConditionParser {
public:
    // The open ends of "n+" and "n-".
    static constexpr std::int32_t openHigh = 500;
    static constexpr std::int32_t openLow = -500;

    int outcomeCount() const override { return static_cast<int>(intervals.size()); }

    // Reads an interval list from `text`, starting at `from`. Items are separated
    // by spaces only: n, n+ (up to 500), n- (from -500), n-m; a leading '-' makes
    // a number negative and a lone '-' reads as 0. Numbers saturate at the 32-bit
    // limits. A character that cannot begin an item (a tab, a letter, ...) ends
    // the list there: the rest of the text is not intervals.
    static std::vector<Interval> readIntervals(const std::string& text, std::size_t from = 0);

    std::vector<Interval> intervals;
};
