#include "script/inventory_condition_parser.hpp"

#include "script/condition_parser.hpp"
#include "state/inventory.hpp"
#include "unit/state/game_state_fixture.hpp"

#include <gtest/gtest.h>

namespace {
class InventoryConditionTest : public ::testing::Test {
protected:
    void SetUp() override { state.addStandardItems(); }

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
    std::unique_ptr<ConditionParser> unknown = condition("inv give unicorn 1");
    EXPECT_EQ(unknown->evaluate(), 0);
    EXPECT_EQ(unknown->evaluate(), -1);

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

    EXPECT_EQ(condition("inv remove 7")->evaluate(), 0) << "slot 7 is empty";
    EXPECT_EQ(condition("inv remove 03")->evaluate(), 1);
}

TEST_F(InventoryConditionTest, MalformedOperationsSelectNothingAndChangeNothing)
{
    for (int slot = 0; slot < inventorySlotCount; ++slot)
        currentSave->setText(inventorySlotKey(slot), "brass_key");
    currentSave->unsavedChanges = false;
    const std::string texts[] = {
        "inv take apple", "inv GIVE apple", "inv remove", "inv remove x", "inv remove 10", "inv remove -1",
        "inv remove 3x", "inv remove 99999999999999999999",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(condition(text)->evaluate(), -1) << text;
    EXPECT_FALSE(currentSave->unsavedChanges);
}

TEST_F(InventoryConditionTest, WithoutASaveNothingHappensYet)
{
    currentSave = nullptr;
    std::unique_ptr<ConditionParser> give = condition("inv give apple 1");
    EXPECT_EQ(give->evaluate(), -1);
    currentSave = state.save.get();
    EXPECT_EQ(give->evaluate(), 1);
}
}
