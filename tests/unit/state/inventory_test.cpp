/*
 * Checks the inventory functions against the save and item tables of a GameStateFixture. Each of
 * the ten slots is a text variable holding an item id, with an optional count and per-slot meta
 * numbers, reached through inventorySlotKey, inventoryCountKey and inventoryMetaKey. giveItem adds
 * a stackable item to its existing stack, or else puts it in the lowest empty slot with a count.
 * It puts a non-stackable item into one empty slot per piece, with no count, and clearSlot removes
 * a slot's variables. RecordingItemType records the type's fill and clear hooks, and
 * inventoryLines and slotDetailLines turn slots into display text.
 */
#include "state/inventory.hpp"

#include "unit/state/game_state_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {
class InventoryTest : public ::testing::Test {
protected:
    // Every test starts with food (apple, cookie) and key (brass_key) registered.
    void SetUp() override { state.addStandardItems(); }

    std::string slotId(int slot) const { return currentSave->getText(inventorySlotKey(slot)); }
    std::int32_t slotCount(int slot) const { return currentSave->getNumber(inventoryCountKey(slot)); }
    // Looks in the map itself, so a count that was never written can be told apart from one
    // holding 0.
    bool hasCount(int slot) const { return currentSave->numberVariables.count(inventoryCountKey(slot)) > 0; }
    // Fills every slot, as if the player carried ten keys.
    void fillAllSlots()
    {
        // brass_key does not stack, so no give can add to these slots.
        for (int slot = 0; slot < inventorySlotCount; ++slot)
            currentSave->setText(inventorySlotKey(slot), "brass_key");
    }

    GameStateFixture state;
};

TEST_F(InventoryTest, GivingAStackableItemFillsTheLowestEmptySlotWithItsCount)
{
    currentSave->setText(inventorySlotKey(0), "brass_key");
    // Slot 0 is taken, so the apple goes to slot 1 with 3 as its count, and the food type's hook
    // reports slot 1.
    EXPECT_TRUE(giveItem("apple", 3));
    EXPECT_EQ(slotId(1), "apple");
    EXPECT_EQ(slotCount(1), 3);
    EXPECT_EQ(state.food->filled, std::vector<std::int32_t>{1});
}

TEST_F(InventoryTest, GivingAStackableItemAlreadyHeldAddsToItsSlot)
{
    currentSave->setText(inventorySlotKey(4), "apple");
    currentSave->setNumber(2, inventoryCountKey(4));
    // The existing apple stack in slot 4 wins over the lower empty slot 0 (2 + 5 = 7). No hook
    // fires, since no slot was newly filled.
    EXPECT_TRUE(giveItem("apple", 5));
    EXPECT_EQ(slotCount(4), 7);
    EXPECT_EQ(slotId(0), "");
    EXPECT_TRUE(state.food->filled.empty()) << "no slot was filled";
}

TEST_F(InventoryTest, GivingANonStackableItemTwiceFillsTwoSlots)
{
    EXPECT_TRUE(giveItem("brass_key", 1));
    EXPECT_TRUE(giveItem("brass_key", 1));
    EXPECT_EQ(slotId(0), "brass_key");
    EXPECT_EQ(slotId(1), "brass_key");
    // A non-stackable piece stores no count, which inventoryLines shows as "--".
    EXPECT_FALSE(hasCount(0));
    const std::vector<std::string> lines = inventoryLines();
    EXPECT_EQ(lines[0], "-- Cheie de alama");
    EXPECT_EQ(lines[1], "-- Cheie de alama");
    EXPECT_EQ(state.key->filled, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(InventoryTest, GivingMoreNonStackablePiecesThanEmptySlotsFillsThemAndFails)
{
    fillAllSlots();
    // Slot 3 holds an empty text and slot 8 holds none, and both count as empty. The three pieces
    // fill those two slots and the call fails on the third, keeping the two that fit.
    currentSave->setText(inventorySlotKey(3), "");
    currentSave->removeText(inventorySlotKey(8));
    EXPECT_FALSE(giveItem("brass_key", 3));
    for (int slot = 0; slot < inventorySlotCount; ++slot)
        EXPECT_EQ(slotId(slot), "brass_key") << "slot " << slot;
    EXPECT_EQ(state.key->filled, (std::vector<std::int32_t>{3, 8}));
}

TEST_F(InventoryTest, CountsThatAreNotOne)
{
    // 0 of a non-stackable item: success and no change.
    currentSave->unsavedChanges = false;
    // Zero or negative pieces of a non-stackable item succeed without writing anything.
    EXPECT_TRUE(giveItem("brass_key", 0));
    EXPECT_TRUE(giveItem("brass_key", -4));
    EXPECT_FALSE(currentSave->unsavedChanges);
    EXPECT_EQ(slotId(0), "");

    // 0 of a stackable item not yet held takes a slot with count 0.
    EXPECT_TRUE(giveItem("cookie", 0));
    // A cookie stack with count 0 is shown padded as "00".
    EXPECT_EQ(slotId(0), "cookie");
    EXPECT_EQ(inventoryLines()[0], "00 Biscuit");

    // A negative give leaves a negative count in the same slot.
    EXPECT_TRUE(giveItem("apple", 1));
    // The apple goes to slot 1 because the cookie holds slot 0, and 1 + (-2) leaves -1 in that
    // slot.
    EXPECT_TRUE(giveItem("apple", -2));
    EXPECT_EQ(slotId(1), "apple");
    EXPECT_EQ(slotCount(1), -1);
}

TEST_F(InventoryTest, CountsSaturateInsteadOfWrappingAround)
{
    currentSave->setText(inventorySlotKey(0), "apple");
    currentSave->setNumber(std::numeric_limits<std::int32_t>::max() - 1, inventoryCountKey(0));
    // max - 1 + 5 stops at the 32-bit maximum instead of turning negative.
    EXPECT_TRUE(giveItem("apple", 5));
    EXPECT_EQ(slotCount(0), std::numeric_limits<std::int32_t>::max());
}

TEST_F(InventoryTest, GivesThatChangeNothing)
{
    // ghost is registered with a null type.
    state.addItem("ghost", "Fantoma", nullptr);
    currentSave->unsavedChanges = false;
    EXPECT_FALSE(giveItem("no_such_item", 1));
    EXPECT_FALSE(giveItem("ghost", 1)) << "an item without a type cannot be carried";
    EXPECT_FALSE(currentSave->unsavedChanges);
    EXPECT_TRUE(currentSave->textVariables.empty());
    EXPECT_EQ(items.count("no_such_item"), 0u) << "a lookup must not add an entry";

    fillAllSlots();
    currentSave->unsavedChanges = false;
    // No apple stack exists and every slot holds a key, so nothing can take the apple.
    EXPECT_FALSE(giveItem("apple", 1)) << "full inventory";
    EXPECT_FALSE(currentSave->unsavedChanges);
}

TEST_F(InventoryTest, ClearingASlotLeavesTheOthersAndTheNextGiveFillsIt)
{
    for (const char* id : {"apple", "brass_key", "brass_key", "cookie"})
        ASSERT_TRUE(giveItem(id, 1));
    // Clearing leaves a hole at slot 2 without moving slot 3 up, and the next non-stackable give
    // fills that lowest hole.
    EXPECT_TRUE(clearSlot(2));
    EXPECT_EQ(slotId(0), "apple");
    EXPECT_EQ(slotId(1), "brass_key");
    EXPECT_EQ(slotId(2), "");
    EXPECT_EQ(slotId(3), "cookie");
    EXPECT_TRUE(giveItem("brass_key", 1));
    EXPECT_EQ(slotId(2), "brass_key");
}

TEST_F(InventoryTest, ClearingRemovesExactlyTheSlotsVariables)
{
    currentSave->setText(inventorySlotKey(5), "brass_key");
    currentSave->setNumber(4, inventoryCountKey(5));
    currentSave->setNumber(7, inventoryMetaKey(0, 5));
    currentSave->setNumber(8, inventoryMetaKey(1, 5));
    currentSave->setNumber(9, inventoryMetaKey(2, 5));   // not a meta value of keys
    currentSave->setNumber(1, inventoryMetaKey(0, 6));   // another slot's
    currentSave->setText("other", "x");

    // key has two meta names, so slot 5 loses meta 0 and 1 along with its id and count, while meta
    // 2 and slot 6's meta stay. The hook saw the slot still filled.
    EXPECT_TRUE(clearSlot(5));
    EXPECT_EQ(currentSave->textVariables, (std::map<std::string, std::string>{{"other", "x"}}));
    EXPECT_EQ(currentSave->numberVariables,
              (std::map<std::string, std::int32_t>{{"inventory_meta_0_6", 1}, {"inventory_meta_2_5", 9}}));
    EXPECT_EQ(state.key->cleared, std::vector<std::int32_t>{5});
    EXPECT_EQ(state.key->slotHeldItemWhenCleared, std::vector<bool>{true});
}

TEST_F(InventoryTest, ClearingAnEmptySlotChangesNothing)
{
    currentSave->setText(inventorySlotKey(1), "");
    currentSave->setNumber(3, inventoryCountKey(2));
    currentSave->unsavedChanges = false;
    // Slot 0 has no text, slot 1 an empty one, and slot 2 only a count. None of them counts as
    // held, so nothing is removed and the save stays unchanged.
    for (int slot : {0, 1, 2})
        EXPECT_FALSE(clearSlot(slot)) << "slot " << slot;
    EXPECT_FALSE(currentSave->unsavedChanges);
    EXPECT_EQ(currentSave->getNumber(inventoryCountKey(2)), 3);
}

TEST_F(InventoryTest, ASlotWithAnUnknownIdCanBeShownAndCleared)
{
    currentSave->setText(inventorySlotKey(0), "old_relic");
    currentSave->setNumber(2, inventoryCountKey(0));
    currentSave->setNumber(6, inventoryMetaKey(0, 0));

    EXPECT_EQ(itemInSlot(0), nullptr);
    // An unknown id is shown raw, after its stored count, and has no detail lines.
    EXPECT_EQ(inventoryLines()[0], "02 old_relic");
    EXPECT_TRUE(slotDetailLines(0).empty());
    // Clearing still removes the id and the count.
    EXPECT_TRUE(clearSlot(0));
    EXPECT_EQ(slotId(0), "");
    EXPECT_FALSE(hasCount(0));
    // Without a type nobody knows how many meta values the slot had.
    EXPECT_EQ(currentSave->getNumber(inventoryMetaKey(0, 0)), 6);
    // None of the lookups inserted the unknown id into items.
    EXPECT_EQ(items.count("old_relic"), 0u);
}

TEST_F(InventoryTest, InventoryLines)
{
    struct Case {
        const char* id;          // nullptr: no text variable
        bool withCount;
        std::int32_t count;
        std::string expected;
    };
    // The count is printed as two zero-padded digits (5 gives "05"), wider numbers in full
    // ("123"), negatives with their sign ("-4"), and "--" when there is no count. The name is the
    // item's display name, or "--------" when the slot has no id.
    const Case cases[] = {
        {nullptr, false, 0, "-- --------"},
        {"", false, 0, "-- --------"},
        {nullptr, true, 5, "05 --------"},
        {"apple", true, 5, "05 Mar"},
        {"apple", true, 12, "12 Mar"},
        {"apple", true, 123, "123 Mar"},
        {"apple", true, -4, "-4 Mar"},
        {"apple", true, 0, "00 Mar"},
        {"brass_key", false, 0, "-- Cheie de alama"},
    };
    // Slot i receives case i, and slot 9 is left untouched.
    for (int slot = 0; slot < static_cast<int>(std::size(cases)); ++slot) {
        if (cases[slot].id)
            currentSave->setText(inventorySlotKey(slot), cases[slot].id);
        if (cases[slot].withCount)
            currentSave->setNumber(cases[slot].count, inventoryCountKey(slot));
    }
    const std::vector<std::string> lines = inventoryLines();
    ASSERT_EQ(lines.size(), 10u);
    for (int slot = 0; slot < static_cast<int>(std::size(cases)); ++slot)
        EXPECT_EQ(lines[slot], cases[slot].expected) << "slot " << slot;
    EXPECT_EQ(lines[9], "-- --------");
    EXPECT_EQ(lines[9][4], '-') << "an empty slot has a hyphen as its fifth character";
}

TEST_F(InventoryTest, SlotDetailLinesAndLookups)
{
    currentSave->setText(inventorySlotKey(2), "brass_key");
    currentSave->setNumber(3, inventoryMetaKey(1, 2));
    EXPECT_EQ(itemInSlot(2), findItem("brass_key"));
    EXPECT_EQ(slotMeta(2, 1), 3);
    EXPECT_EQ(slotMeta(2, 0), 0);
    // " >  " lines pair the type's propertyNames with the item's values (Greutate 1). ">> " lines
    // pair metaNames with the slot's meta numbers, and an unset one reads 0.
    EXPECT_EQ(slotDetailLines(2), (std::vector<std::string>{" >  Greutate 1", ">> Folosiri 0", ">> Uzura 3"}));

    currentSave->setText(inventorySlotKey(3), "apple");
    EXPECT_EQ(slotDetailLines(3), std::vector<std::string>{" >  Energie 5"});

    // Slot 4 has no id, so it gives no item and no lines.
    EXPECT_EQ(itemInSlot(4), nullptr);
    EXPECT_TRUE(slotDetailLines(4).empty());
}
}
