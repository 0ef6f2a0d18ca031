/*
 * Tests the inventory condition parser that parseCondition returns for "inv" texts with the verbs
 * give, remove, take and has. The fixture adds the standard items to a fresh GameStateFixture for
 * each test, and the checks read the global currentSave through inventorySlotKey and
 * inventoryCountKey. In these cases give, remove and take return 1 the first time they succeed and
 * 0 when refused, and then return -1 on later evaluations; malformed texts return -1 and change
 * nothing. has answers again at every evaluation and writes nothing.
 */
#include "script/inventory_condition_parser.hpp"

#include "script/condition_parser.hpp"
#include "state/inventory.hpp"
#include "unit/state/game_state_fixture.hpp"

#include <gtest/gtest.h>

namespace {
class InventoryConditionTest : public ::testing::Test {
protected:
    void SetUp() override { state.addStandardItems(); }

    // Records a failure naming the text when parseCondition returns null, then hands the result
    // back for the test to use.
    static std::unique_ptr<ConditionParser> condition(const std::string& text)
    {
        std::unique_ptr<ConditionParser> parser = parseCondition(text);
        EXPECT_NE(parser, nullptr) << text;
        return parser;
    }

    GameStateFixture state;
};

TEST_F(InventoryConditionTest, GiveActsOnceAtTheFirstEvaluation)
{
    std::unique_ptr<ConditionParser> give = condition("inv give apple 2");
    EXPECT_EQ(give->evaluate(), 1);
    EXPECT_EQ(currentSave->getNumber(inventoryCountKey(0)), 2);
    // Once the give has acted, later evaluations return -1 and the count stays at 2.
    EXPECT_EQ(give->evaluate(), -1);
    EXPECT_EQ(give->evaluate(), -1);
    EXPECT_EQ(currentSave->getNumber(inventoryCountKey(0)), 2) << "gave again";
}

TEST_F(InventoryConditionTest, GiveWithoutACountGivesOnePiece)
{
    EXPECT_EQ(condition("inv give cookie")->evaluate(), 1);
    EXPECT_EQ(currentSave->getText(inventorySlotKey(0)), "cookie");
    EXPECT_EQ(currentSave->getNumber(inventoryCountKey(0)), 1);
}

TEST_F(InventoryConditionTest, ARefusedGiveSelectsZeroOnce)
{
    // unicorn is not among the standard items, so the give is refused with 0, and the next
    // evaluation returns -1.
    std::unique_ptr<ConditionParser> unknown = condition("inv give unicorn 1");
    EXPECT_EQ(unknown->evaluate(), 0);
    EXPECT_EQ(unknown->evaluate(), -1);

    // Keys do not stack, so keys in every slot leave no room for an apple and that give is refused
    // too.
    for (int slot = 0; slot < inventorySlotCount; ++slot)
        currentSave->setText(inventorySlotKey(slot), "brass_key");
    EXPECT_EQ(condition("inv give apple 1")->evaluate(), 0);
}

TEST_F(InventoryConditionTest, RemoveEmptiesItsSlotOnce)
{
    currentSave->setText(inventorySlotKey(3), "brass_key");
    currentSave->setText(inventorySlotKey(4), "brass_key");
    std::unique_ptr<ConditionParser> remove = condition("inv remove 3");
    EXPECT_EQ(remove->evaluate(), 1);
    EXPECT_EQ(currentSave->getText(inventorySlotKey(3)), "");
    EXPECT_EQ(currentSave->getText(inventorySlotKey(4)), "brass_key");
    currentSave->setText(inventorySlotKey(3), "brass_key");
    EXPECT_EQ(remove->evaluate(), -1);
    EXPECT_EQ(currentSave->getText(inventorySlotKey(3)), "brass_key");

    // The slot number is read as a decimal, so "03" is slot 3, refilled with a key just before.
    EXPECT_EQ(condition("inv remove 7")->evaluate(), 0) << "slot 7 is empty";
    EXPECT_EQ(condition("inv remove 03")->evaluate(), 1);
}

TEST_F(InventoryConditionTest, MalformedOperationsSelectNothingAndChangeNothing)
{
    for (int slot = 0; slot < inventorySlotCount; ++slot)
        currentSave->setText(inventorySlotKey(slot), "brass_key");
    // unsavedChanges is cleared so that the check after the loop shows none of the malformed texts
    // wrote to the save.
    currentSave->unsavedChanges = false;
    const std::string texts[] = {
        "inv steal apple", "inv GIVE apple", "inv HAS apple", "inv remove", "inv remove x", "inv remove 10", "inv remove -1",
        "inv remove 3x", "inv remove 99999999999999999999",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(condition(text)->evaluate(), -1) << text;
    EXPECT_FALSE(currentSave->unsavedChanges);
}

TEST_F(InventoryConditionTest, HasCountsThePiecesHeldAndChangesNothing)
{
    // Two apples in one stack, two keys (which do not stack) in two slots.
    currentSave->setText(inventorySlotKey(2), "apple");
    currentSave->setNumber(2, inventoryCountKey(2));
    currentSave->setText(inventorySlotKey(5), "brass_key");
    currentSave->setText(inventorySlotKey(8), "brass_key");
    currentSave->unsavedChanges = false;
    const struct {
        const char* text;
        int outcome;
    } cases[] = {
        {"inv has apple", 1},     {"inv has apple 2", 1},     {"inv has apple 3", 0},
        {"inv has brass_key 2", 1}, {"inv has brass_key 3", 0}, {"inv has cookie", 0},
        {"inv has unicorn", 0},   {"inv has", 0},             {"inv has apple 0", 1},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ConditionParser> has = condition(c.text);
        // Asked again and again, it keeps answering: a test, not an operation.
        for (int time = 0; time < 3; ++time)
            EXPECT_EQ(has->evaluate(), c.outcome) << c.text << ", evaluation " << time;
    }
    EXPECT_FALSE(currentSave->unsavedChanges);

    std::unique_ptr<ConditionParser> has = condition("inv has cookie");
    EXPECT_EQ(has->evaluate(), 0);
    giveItem("cookie", 1);
    // has reads the inventory at each evaluation, so the cookie given after parsing turns the
    // answer to 1.
    EXPECT_EQ(has->evaluate(), 1) << "follows the inventory as it changes";
}

TEST_F(InventoryConditionTest, TakeRemovesOnlyWhatIsHeldOnce)
{
    currentSave->setText(inventorySlotKey(1), "apple");
    currentSave->setNumber(3, inventoryCountKey(1));
    currentSave->setText(inventorySlotKey(4), "brass_key");
    currentSave->setText(inventorySlotKey(6), "brass_key");

    // Taking 2 from the stack of 3 apples in slot 1 leaves 1.
    std::unique_ptr<ConditionParser> take = condition("inv take apple 2");
    EXPECT_EQ(take->evaluate(), 1);
    EXPECT_EQ(currentSave->getNumber(inventoryCountKey(1)), 1);
    EXPECT_EQ(take->evaluate(), -1) << "took twice";
    EXPECT_EQ(currentSave->getNumber(inventoryCountKey(1)), 1);

    EXPECT_EQ(condition("inv take apple 2")->evaluate(), 0) << "only one apple left";
    EXPECT_EQ(currentSave->getNumber(inventoryCountKey(1)), 1) << "a refused take changed the stack";
    EXPECT_EQ(condition("inv take apple")->evaluate(), 1);
    EXPECT_EQ(currentSave->getText(inventorySlotKey(1)), "") << "the last apple leaves an empty slot";
    // The count key is erased, not left at zero.
    EXPECT_EQ(currentSave->numberVariables.count(inventoryCountKey(1)), 0u) << "no stack of zero apples stays";
    EXPECT_EQ(condition("inv take apple")->evaluate(), 0) << "no count goes below zero";
    EXPECT_EQ(currentSave->getText(inventorySlotKey(1)), "");

    // The two keys are in slots 4 and 6, and taking 2 empties both.
    EXPECT_EQ(condition("inv take brass_key 2")->evaluate(), 1);
    EXPECT_EQ(currentSave->getText(inventorySlotKey(4)), "");
    EXPECT_EQ(currentSave->getText(inventorySlotKey(6)), "");
    // Taking more than is held, an unknown item, or a count of zero or less is refused with 0.
    for (const char* refused : {"inv take brass_key", "inv take unicorn", "inv take apple 0", "inv take apple -2"})
        EXPECT_EQ(condition(refused)->evaluate(), 0) << refused;
    for (int slot = 0; slot < inventorySlotCount; ++slot)
        EXPECT_EQ(currentSave->getText(inventorySlotKey(slot)), "") << "slot " << slot;
}

TEST_F(InventoryConditionTest, WithoutASaveNothingHappensYet)
{
    // With no save the give returns -1 and does not act; the same parser gives and returns 1 once
    // a save is set again.
    currentSave = nullptr;
    std::unique_ptr<ConditionParser> give = condition("inv give apple 1");
    EXPECT_EQ(give->evaluate(), -1);
    currentSave = state.save.get();
    EXPECT_EQ(give->evaluate(), 1);
}
}
