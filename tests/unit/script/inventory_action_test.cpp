/*
 * Tests InventoryAction, the action that puts an item into the save's inventory, created by
 * createAction('g', ...) or built directly from record lines. Each case builds a GameStateFixture
 * with the standard items, triggers a gift, and reads the slot and count keys back from the save.
 * The jingle test counts ItemReceived effects through the global SoundBoard listener and clears
 * the listener at the end.
 */
#include "script/inventory_action.hpp"

#include "audio/sound_board.hpp"
#include "script/action_reader.hpp"
#include "script/inventory_condition_parser.hpp"
#include "state/inventory.hpp"
#include "unit/state/game_state_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(InventoryAction, GivesTheCountOfLineTwoOrOne)
{
    struct Case {
        std::vector<std::string> lines;
        int count;
    };
    // Worked examples: a two-line record with "3" gives 3; one line or three lines give 1;
    // 4294967299 is 2^32 + 3, which must give 2147483647, not 3.
    const Case cases[] = {
        {{"apple", "3"}, 3},
        {{"apple"}, 1},
        {{"apple", "3", "extra"}, 1},   // only a record of exactly two lines names a count
        {{"apple", "3000000000"}, 2147483647},   // beyond the 32-bit range: saturates, never wraps
        {{"apple", "99999999999999999999999"}, 2147483647},
        {{"apple", "4294967299"}, 2147483647},   // would wrap to 3
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so the apple always lands in slot 0.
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
    // The unknown item leaves all ten slots empty.
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(state.save->getText("inventory_slot_" + std::to_string(slot)), "") << slot;
    InventoryAction keys({"brass_key", "12"});
    keys.trigger();
    // Keys take a slot each, so of twelve only ten fit and the last one lands in slot 9.
    EXPECT_EQ(state.save->getText("inventory_slot_9"), "brass_key") << "the inventory fills up and the rest is dropped";
}

// Whoever gives an item plays the jingle of an item received, once per gift,
// and only when something reached the pocket: the inventory itself is silent.
TEST(InventoryAction, AGiftThatReachesThePocketIsHeardOnce)
{
    GameStateFixture state;
    state.addStandardItems();
    int jingles = 0;
    // Adds one for each ItemReceived effect; a bool converts to 0 or 1.
    SoundBoard::setListener([&jingles](SoundEffect effect) { jingles += effect == SoundEffect::ItemReceived; });
    struct Step {
        const char* what;
        std::function<void()> give;
        int heard;
    };
    // heard is the running total after each step: the unknown item, the zero gift, giveItem itself
    // and the full pocket add nothing.
    const Step steps[] = {
        {"a gift record", [] { InventoryAction({"apple", "3"}).trigger(); }, 1},
        {"a gift of an unknown item", [] { InventoryAction({"unicorn"}).trigger(); }, 1},
        {"a gift of nothing", [] { InventoryAction({"apple", "0"}).trigger(); }, 1},
        {"a gift through a condition", [] { InventoryConditionParser("give apple 2").evaluate(); }, 2},
        {"the inventory's own give", [] { giveItem("apple", 1); }, 2},
        {"keys until the pocket is full", [] { InventoryAction({"brass_key", "12"}).trigger(); }, 3},
        {"a gift into a full pocket", [] { InventoryAction({"brass_key"}).trigger(); }, 3},
    };
    for (const Step& step : steps) {
        step.give();
        EXPECT_EQ(jingles, step.heard) << step.what;
    }
    SoundBoard::setListener({});
}

} // namespace
