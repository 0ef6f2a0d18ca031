#include "script/inventory_action.hpp"

#include "script/action_reader.hpp"
#include "unit/state/game_state_fixture.hpp"

#include <gtest/gtest.h>

namespace {

TEST(InventoryAction, GivesTheCountOfLineTwoOrOne)
{
    struct Case {
        std::vector<std::string> lines;
        int count;
    };
    const Case cases[] = {
        {{"apple", "3"}, 3},
        {{"apple"}, 1},
        {{"apple", "3", "extra"}, 1},   // only a record of exactly two lines names a count
        {{"apple", "3000000000"}, 2147483647},   // beyond the 32-bit range: saturates, never wraps
        {{"apple", "99999999999999999999999"}, 2147483647},
        {{"apple", "4294967299"}, 2147483647},   // would wrap to 3
    };
    for (const Case& c : cases) {
        GameStateFixture state;
        state.addStandardItems();
        std::unique_ptr<Action> gift = createAction('g', c.lines);
        gift->trigger();
        EXPECT_EQ(state.save->getText("inventory_slot_0"), "apple");
        EXPECT_EQ(state.save->getNumber("inventory_count_0"), c.count) << c.lines.size();
    }
}

TEST(InventoryAction, AGiftTheInventoryRefusesIsIgnored)
{
    GameStateFixture state;
    state.addStandardItems();
    InventoryAction unknown({"unicorn"});
    unknown.trigger();
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(state.save->getText("inventory_slot_" + std::to_string(slot)), "") << slot;
    InventoryAction keys({"brass_key", "12"});
    keys.trigger();
    EXPECT_EQ(state.save->getText("inventory_slot_9"), "brass_key") << "the inventory fills up and the rest is dropped";
}

} // namespace
