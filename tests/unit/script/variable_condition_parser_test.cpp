/*
 * Checks VariableConditionParser, which is built from a variable name followed by intervals. Its
 * evaluate returns the index of the first interval holding the variable's number in currentSave,
 * or -1 when none does. It also returns -1 when there is no save, and it ignores a text variable
 * with the same name.
 */
#include "script/variable_condition_parser.hpp"

#include "unit/state/game_state_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {
TEST(VariableCondition, SelectsTheFirstIntervalHoldingTheValue)
{
    GameStateFixture state;
    struct Case {
        std::string intervals;
        std::optional<std::int32_t> value;   // none: the variable does not exist
        int outcome;
    };
    // "5+" holds 7 but not 600 or 3, and "0-" holds -3. "-3--1" is a range of negatives, while the
    // reversed "5-3" holds nothing.
    const Case cases[] = {
        {"0 1", std::nullopt, 0},   // a missing variable counts as 0
        {"1 0", std::nullopt, 1},
        {"5+ 0-", 7, 0},
        {"5+ 0-", -3, 1},
        {"5+ 0-", 600, -1},         // beyond the open end
        {"5+ 0-", 3, -1},
        {"0-10 5", 5, 0},           // overlapping: the earliest wins
        {"5-3 4", 4, 1},            // a reversed interval holds nothing
        {"-3--1", -2, 0},
        {"", 0, -1},                // no intervals: no outcome ever
        {"", std::nullopt, -1},
    };
    for (const Case& c : cases) {
        if (c.value)
            currentSave->setNumber(*c.value, "counter");
        else
            currentSave->removeNumber("counter");
        // The name is preceded by a blank, which the parser skips.
        VariableConditionParser parser(" counter " + c.intervals);
        EXPECT_EQ(parser.evaluate(), c.outcome) << c.intervals << " with " << (c.value ? *c.value : 0);
        EXPECT_EQ(parser.evaluate(), c.outcome) << "a variable condition keeps no state";
    }
    EXPECT_EQ(currentSave->numberVariables.count("counter"), 0u) << "reading must not create the variable";
}

TEST(VariableCondition, SelectsNothingWithoutASave)
{
    ASSERT_EQ(currentSave, nullptr);
    VariableConditionParser parser("counter 0 1");
    EXPECT_EQ(parser.evaluate(), -1);
}

TEST(VariableCondition, ReadsATextVariableOfTheSameNameAsAbsent)
{
    GameStateFixture state;
    currentSave->setText("name", "7");
    // The number "name" is absent and counts as 0, so "7" misses and "0", at index 1, is chosen.
    VariableConditionParser parser("name 7 0");
    EXPECT_EQ(parser.evaluate(), 1);
}
}
