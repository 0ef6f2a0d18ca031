/*
 * Tests the inventory screen. It shows a ten-line slot list where only filled slots and the
 * selected one appear, and the selected item's description, details and picture. It opens a use
 * menu for an item, shows the list after an item is thrown away, and closes with Escape. Some
 * tests build the scene alone and call onKeyPressed directly. Others run it in a headless Game
 * through startGame and press, so scenes pushed onto the game's stack take effect as a player
 * would see them.
 */
#include "inventory/inventory_scene.hpp"

#include "core/game.hpp"
#include "unit/inventory/inventory_test_support.hpp"
#include "inventory/item_use_scene.hpp"
#include "state/inventory.hpp"
#include "world/walking_scene.hpp"

#include <gtest/gtest.h>

namespace {
using Key = sf::Keyboard::Key;

class InventorySceneTest : public ::testing::Test {
protected:
    ~InventorySceneTest() override { theGame = nullptr; }

    // Gives the text of one slot line, for comparing with the expected label.
    std::string line(const InventoryScene& scene, unsigned index) const
    {
        return scene.slotList().lines[index].getString().toAnsiString();
    }

    // Runs the inventory in a headless game, one frame per key.
    InventoryScene& startGame()
    {
        // The returned reference is valid while the game keeps the inventory on its stack.
        game.start(std::make_unique<InventoryScene>());
        return *dynamic_cast<InventoryScene*>(game.stack().back().get());
    }
    // Each key is one frame holding its press and its release, with 0.01 s elapsed.
    void press(std::initializer_list<Key> keys)
    {
        for (Key key : keys)
            game.frame({keyEvent(key), keyEvent(key, sf::Event::KeyReleased)}, 0.01f);
    }

    ShippedItems shipped;
    // Members are destroyed in reverse order, so game goes before shipped.
    Game game{Game::Headless{}};
};

TEST_F(InventorySceneTest, AnEmptyInventoryShowsOnlyTheSelectedEmptySlot)
{
    InventoryScene scene;
    const InventoryTS& list = scene.slotList();
    ASSERT_EQ(list.lines.size(), 10u);
    for (unsigned i = 0; i < 10; ++i) {
        // Every empty slot reads as dashes. Only slot 0, the selected one, is shown, and lines sit
        // 40 apart starting at y 140.
        EXPECT_EQ(line(scene, i), "-- --------");
        EXPECT_EQ(list.isLineShown(i), i == 0);
        EXPECT_FLOAT_EQ(list.lines[i].getPosition().y, 140.f + 40.f * static_cast<float>(i));
    }
    EXPECT_EQ(list.lines[0].getFillColor(), selectedLineColor);
    EXPECT_TRUE(scene.descriptionText().getString().isEmpty());
    EXPECT_TRUE(scene.detailTexts().empty());
    EXPECT_FALSE(scene.showsPicture());
    // Activating an empty slot opens nothing.
    scene.onKeyPressed(Key::Z);
    EXPECT_EQ(scene.nextScene, nullptr);
}

TEST_F(InventorySceneTest, TheSelectedSlotShowsDescriptionDetailsAndPicture)
{
    giveItem("brass_key", 1);  // key: one property value, one per-slot value
    giveItem("old_note", 1);   // document: neither
    InventoryScene scene;
    EXPECT_EQ(line(scene, 0), "-- Brass key");
    EXPECT_EQ(scene.descriptionText().getString().toAnsiString(), findItem("brass_key")->description);
    EXPECT_EQ(scene.descriptionText().getPosition(), sf::Vector2f(400.f, 265.f));
    const sf::FloatRect description = scene.descriptionText().getGlobalBounds();
    const float bottom = description.top + description.height;
    ASSERT_EQ(scene.detailTexts().size(), 2u);
    EXPECT_EQ(scene.detailTexts()[0].getString().toAnsiString(), " >  Weight 1");
    EXPECT_EQ(scene.detailTexts()[1].getString().toAnsiString(), ">> Uses 0");
    // Details start 30 below the description's bottom and follow 35 apart, in the order given for
    // the key above.
    EXPECT_EQ(scene.detailTexts()[0].getPosition(), sf::Vector2f(400.f, bottom + 30.f));
    EXPECT_EQ(scene.detailTexts()[1].getPosition(), sf::Vector2f(400.f, bottom + 65.f));
    ASSERT_TRUE(scene.showsPicture());
    EXPECT_EQ(scene.pictureSprite().getTexture(), findItem("brass_key")->picture.get());

    scene.onKeyPressed(Key::Down);
    EXPECT_EQ(scene.descriptionText().getString().toAnsiString(), findItem("old_note")->description);
    EXPECT_TRUE(scene.detailTexts().empty());
    // The document keeps its picture but has no details.
    EXPECT_TRUE(scene.showsPicture());

    // Past the two filled slots the selection lands on an empty one: no description and no
    // picture.
    scene.onKeyPressed(Key::Down);
    EXPECT_TRUE(scene.descriptionText().getString().isEmpty());
    EXPECT_FALSE(scene.showsPicture());
}

TEST_F(InventorySceneTest, EveryItemPictureShowsAt175By175)
{
    // Pictures of very different sizes and shapes, a tall one included, must all fill the same 175
    // by 175 box at (510, 75).
    const std::pair<const char*, sf::Vector2u> pictures[] = {{"apple", {40, 20}}, {"brass_key", {100, 300}}, {"library_card", {16, 16}}};
    for (const auto& [id, size] : pictures) {
        ASSERT_TRUE(findItem(id)->picture.create(size.x, size.y));
        giveItem(id, 1);
    }
    InventoryScene scene;
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        const sf::FloatRect shown = scene.pictureSprite().getGlobalBounds();
        EXPECT_FLOAT_EQ(shown.left, 510.f);
        EXPECT_FLOAT_EQ(shown.top, 75.f);
        EXPECT_NEAR(shown.width, 175.f, 1e-3f);
        EXPECT_NEAR(shown.height, 175.f, 1e-3f);
        scene.onKeyPressed(Key::Down);
    }
}

TEST_F(InventorySceneTest, ActivatingAnItemOpensItsUseMenuAndAnEmptySlotDoesNothing)
{
    giveItem("apple", 2);
    InventoryScene scene;
    // Slot 1 is empty, so Enter there opens nothing; Z on slot 0 then opens the use menu for slot
    // 0.
    scene.onKeyPressed(Key::Down);
    scene.onKeyPressed(Key::Enter);
    EXPECT_EQ(scene.nextScene, nullptr);
    scene.onKeyPressed(Key::Up);
    scene.onKeyPressed(Key::Z);
    auto* use = dynamic_cast<ItemUseScene*>(scene.nextScene.get());
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->slot, 0);
    scene.nextScene.reset();
}

TEST_F(InventorySceneTest, AThrownAwayItemShowsAsAnEmptySlotWithTheSelectionBackOnTheFirst)
{
    giveItem("cookie", 1);
    giveItem("apple", 5);
    InventoryScene& inventory = startGame();
    // Down selects the apples in slot 1, and Enter opens their use menu.
    press({Key::Down, Key::Enter});
    ASSERT_NE(dynamic_cast<ItemUseScene*>(game.stack().back().get()), nullptr);
    press({Key::Enter});  // "Arunca": the shipped food offers no use option
    // Five apples are a stack: the menu asks again before they all go.
    ASSERT_NE(dynamic_cast<ItemUseScene*>(game.stack().back().get()), nullptr);
    press({Key::Down, Key::Enter});  // "Arunca all 5"

    ASSERT_EQ(game.stack().back().get(), &inventory);
    // Throwing the whole stack away empties slot 1, drops its count from the save and hides its
    // line. The selection returns to slot 0, whose item is then described.
    EXPECT_EQ(itemInSlot(1), nullptr);
    EXPECT_FALSE(currentSave->numberVariables.count("inventory_count_1")) << "the whole stack is gone";
    EXPECT_EQ(line(inventory, 1), "-- --------");
    EXPECT_FALSE(inventory.slotList().isLineShown(1));
    EXPECT_EQ(inventory.slotList().selected, 0u);
    EXPECT_EQ(inventory.slotList().lines[0].getFillColor(), selectedLineColor);
    EXPECT_EQ(inventory.slotList().lines[1].getFillColor(), normalLineColor);
    EXPECT_EQ(inventory.descriptionText().getString().toAnsiString(), findItem("cookie")->description);
}

TEST_F(InventorySceneTest, EscapeClosesTheInventoryFromAnySlotAndItReopensAtTheFirst)
{
    CapturedStream quiet(std::cerr);  // the room is not on disk
    FakeKeyboard keys;
    // The inventory opens from a walking scene with C, and Escape closes it back to that scene.
    game.start(std::make_unique<WalkingScene>("yard"));
    press({Key::C});
    auto* inventory = dynamic_cast<InventoryScene*>(game.stack().back().get());
    ASSERT_NE(inventory, nullptr);
    // Escape works from slot 3 too, leaving only the walking scene.
    press({Key::Down, Key::Down, Key::Down, Key::Escape});
    ASSERT_EQ(game.stack().size(), 1u);
    EXPECT_NE(dynamic_cast<WalkingScene*>(game.stack().back().get()), nullptr);
    press({Key::C});
    inventory = dynamic_cast<InventoryScene*>(game.stack().back().get());
    ASSERT_NE(inventory, nullptr);
    // Reopened, the inventory starts at slot 0 again.
    EXPECT_EQ(inventory->slotList().selected, 0u);
}

}  // namespace
