/*
 * Tests the static IntervalConditionParser::readIntervals, which turns a line of space-separated
 * items into intervals, and outcomeCount, which counts the intervals a parser holds. The cases
 * cover single numbers, a-b ranges, n+ and n- items that run to 500 and -500, an optional start
 * offset, stray characters, and numbers that saturate at the 32-bit limits.
 */
#include "script/interval_condition_parser.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {
// The 32-bit limits that out-of-range numbers saturate to in the cases below.
constexpr std::int32_t maxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t minInt = std::numeric_limits<std::int32_t>::min();

TEST(IntervalReader, ReadsEveryFormOfItem)
{
    struct Case {
        std::string text;
        std::vector<Interval> expected;
    };
    // Worked examples: "10+7" reads 10+ as {10, 500}, then 7 as {7, 7}; "3-4-5" reads 3-4, then -5
    // as a negative single; "5-3" keeps the reversed range {5, 3} as written.
    const Case cases[] = {
        {"0 1 2 3-4 5", {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 5}}},
        {"-3--1", {{-3, -1}}},
        {"10+", {{10, 500}}},
        {"2-", {{-500, 2}}},
        {"-5", {{-5, -5}}},
        {"5+ 0-", {{5, 500}, {-500, 0}}},
        {"2- 7", {{-500, 2}, {7, 7}}},
        {"10+7", {{10, 500}, {7, 7}}},
        {"5-3", {{5, 3}}},
        {"3-4-5", {{3, 4}, {-5, -5}}},
        {"  4   12  ", {{4, 4}, {12, 12}}},
        {"007", {{7, 7}}},
        {"", {}},
        {"   ", {}},
        // A dash with spaces around it is no range: a lone '-' reads as 0.
        {"3 - 4", {{3, 3}, {0, 0}, {4, 4}}},
        {"-", {{0, 0}}},
        {"+", {{0, 500}}},
        // Only spaces separate: a tab (or any other stray character) ends the list.
        {"1\t2", {{1, 1}}},
        {"\t1 2", {}},
        {"1 2\t", {{1, 1}, {2, 2}}},
        {"1 x 2", {{1, 1}}},
        {"4x5", {{4, 4}}},
        {"3-x", {{3, 3}, {0, 0}}},
        // Numbers saturate at the 32-bit limits instead of overflowing.
        {"99999999999", {{maxInt, maxInt}}},
        {"2147483647 2147483648", {{maxInt, maxInt}, {maxInt, maxInt}}},
        {"-2147483648", {{minInt, minInt}}},
        {"-99999999999999999999-0", {{minInt, 0}}},
        {"1-99999999999", {{1, maxInt}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntervalConditionParser::readIntervals(c.text), c.expected) << '"' << c.text << '"';
}

TEST(IntervalReader, StartsWhereItIsTold)
{
    // "first_locker_broken" is 19 characters long, so reading starts at the space before 0, which
    // is skipped like any leading space.
    EXPECT_EQ(IntervalConditionParser::readIntervals("first_locker_broken 0 3-4", 19),
              (std::vector<Interval>{{0, 0}, {3, 4}}));
    // An offset at the end of the text (2) or past it (40) yields no intervals.
    EXPECT_TRUE(IntervalConditionParser::readIntervals("12", 2).empty());
    EXPECT_TRUE(IntervalConditionParser::readIntervals("12", 40).empty());
}

TEST(IntervalReader, OutcomeCountIsTheNumberOfIntervals)
{
    // A minimal concrete parser: evaluate is overridden so the class can be made, and outcomeCount
    // is inherited unchanged.
    struct Parser final : IntervalConditionParser {
        int evaluate() override { return -1; }
    } parser;
    EXPECT_EQ(parser.outcomeCount(), 0);
    parser.intervals = IntervalConditionParser::readIntervals("1 2 3");
    EXPECT_EQ(parser.outcomeCount(), 3);
}
}
