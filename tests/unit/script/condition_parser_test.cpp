/*
 * These tests cover parseCondition. It turns a condition line starting with "var" into a
 * VariableConditionParser holding a name and intervals, and one starting with "inv" into an
 * InventoryConditionParser holding an operation, an argument and a count. Any other text gives
 * null.
 */
#include "script/condition_parser.hpp"

#include "script/inventory_condition_parser.hpp"
#include "script/variable_condition_parser.hpp"

#include <gtest/gtest.h>

namespace {
TEST(ParseCondition, VarBuildsAVariableConditionWithItsIntervals)
{
    std::unique_ptr<ConditionParser> parser = parseCondition("var first_locker_broken 0 1 2 3-4 5");
    auto* variable = dynamic_cast<VariableConditionParser*>(parser.get());
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->variable, "first_locker_broken");
    // A single number n becomes the interval n..n, and "3-4" becomes 3..4. The outcome count
    // equals the number of intervals.
    EXPECT_EQ(variable->intervals, (std::vector<Interval>{{0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 5}}));
    EXPECT_EQ(variable->outcomeCount(), 5);
}

TEST(ParseCondition, VariableNamesAndIntervalLists)
{
    struct Case {
        std::string text;
        std::string variable;
        std::vector<Interval> intervals;
    };
    // An open end is bounded at 500: "4+" gives 4..500 and "0-" gives -500..0. Only spaces
    // separate intervals, so a tab after the name leaves the list empty.
    const Case cases[] = {
        {"var door_open", "door_open", {}},
        {"var   spaced   1  2", "spaced", {{1, 1}, {2, 2}}},
        {"var x\t1 2", "x", {}},                 // a tab is no interval separator
        {"var\tx 4+", "x", {{4, 500}}},          // the separator after the keyword may be any blank
        {"var x 5+ 0-", "x", {{5, 500}, {-500, 0}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ConditionParser> parser = parseCondition(c.text);
        auto* variable = dynamic_cast<VariableConditionParser*>(parser.get());
        ASSERT_NE(variable, nullptr) << c.text;
        EXPECT_EQ(variable->variable, c.variable) << c.text;
        EXPECT_EQ(variable->intervals, c.intervals) << c.text;
    }
}

TEST(ParseCondition, InvBuildsAnInventoryConditionNotYetDone)
{
    struct Case {
        std::string text;
        std::string operation;
        std::string argument;
        std::int32_t count;
    };
    // A missing or non-numeric count becomes 1, and a negative count is kept. With "remove 3" the
    // word becomes the argument. Every inventory condition has two outcomes.
    const Case cases[] = {
        {"inv give apple 2", "give", "apple", 2},
        {"inv give apple", "give", "apple", 1},
        {"inv give apple x", "give", "apple", 1},
        {"inv give apple -3", "give", "apple", -3},
        {"inv remove 3", "remove", "3", 1},
        {"inv take", "take", "", 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ConditionParser> parser = parseCondition(c.text);
        auto* inventory = dynamic_cast<InventoryConditionParser*>(parser.get());
        ASSERT_NE(inventory, nullptr) << c.text;
        EXPECT_EQ(inventory->operation, c.operation) << c.text;
        EXPECT_EQ(inventory->argument, c.argument) << c.text;
        EXPECT_EQ(inventory->count, c.count) << c.text;
        EXPECT_FALSE(inventory->done) << c.text;
        EXPECT_EQ(inventory->outcomeCount(), 2) << c.text;
    }
}

TEST(ParseCondition, TextsThatAreNoConditionGiveNoParser)
{
    // The keyword must start the text with exactly this case and must be followed by a blank and
    // more text. A bare keyword, or a keyword with only blanks after it, gives null.
    const std::string texts[] = {
        "", "   ", "foo x 1", "VAR x 1", "Inv give apple", "variable x 1", "var", "inv", "var ", "inv  ",
        " var x 1", "\tinv give apple",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(parseCondition(text), nullptr) << '"' << text << '"';
}
}
