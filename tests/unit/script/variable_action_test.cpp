/*
 * Checks VariableAction, the action made for the letter 'v' from a variable name and a change line
 * holding an operator and a number. Triggering it sets, adds to or takes from that number variable
 * in currentSave and marks the save as changed. A malformed change line is reported when the
 * action is built and then changes nothing.
 */
#include "script/variable_action.hpp"

#include "script/action_reader.hpp"
#include "unit/state/game_state_fixture.hpp"

#include <gtest/gtest.h>

namespace {

TEST(VariableAction, SetsAddsOrTakesAway)
{
    GameStateFixture state;
    struct Case {
        std::string change;
        bool exists;
        int before;
        int after;
    };
    // A missing variable counts as 0 for "+=", "*= 9" ends at 9 just as "=" would, and blanks
    // around the parts are skipped. In the last case, 5 - (-2147483648) = 2147483653, which wraps
    // by 2^32 to -2147483643.
    const Case cases[] = {
        {"-= 3", true, 10, 7},  {"= 3", true, 10, 3},   {"+= 3", false, 0, 3},   {"+= -4", true, 1, -3},
        {"-= -2", true, 5, 7},  {"*= 9", true, 5, 9},   {"  =   12  ", true, 1, 12},
        // Taking away the lowest 32-bit number wraps around like any sum (a fuzzer's find:
        // the amount's negation overflowed).
        {"-= -2147483648", true, 5, -2147483643},
    };
    for (const Case& c : cases) {
        state.save->removeNumber("coins");
        if (c.exists)
            state.save->setNumber(c.before, "coins");
        // Cleared first, so the check after trigger shows that the trigger itself marked the save.
        state.save->unsavedChanges = false;
        std::unique_ptr<Action> action = createAction('v', {"coins", c.change});
        action->trigger();
        EXPECT_EQ(state.save->getNumber("coins"), c.after) << c.change;
        EXPECT_TRUE(state.save->unsavedChanges) << c.change;
    }
}

TEST(VariableAction, EachTriggerActsAgain)
{
    GameStateFixture state;
    VariableAction add({"steps", "+= 2"});
    EXPECT_TRUE(add.additive);
    EXPECT_EQ(add.amount, 2);
    EXPECT_EQ(add.variable, "steps");
    // Three triggers on an absent variable give 2 + 2 + 2 = 6, so the action is not used up by
    // firing once.
    for (int i = 0; i < 3; ++i)
        add.trigger();
    EXPECT_EQ(state.save->getNumber("steps"), 6);
}

TEST(VariableAction, ALineTwoWithoutOperatorAndNumberChangesNothing)
{
    GameStateFixture state;
    state.save->setNumber(4, "coins");
    for (const char* change : {"", "+=", "+= lots", "7"}) {
        CapturedStream errors(std::cerr);
        VariableAction broken({"coins", change});
        EXPECT_NE(errors.text().find("variable record for \"coins\""), std::string::npos) << change;
        broken.trigger();
        EXPECT_EQ(state.save->getNumber("coins"), 4) << change;
    }
}

} // namespace
