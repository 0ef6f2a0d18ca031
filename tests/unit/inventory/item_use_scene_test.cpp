/*
 * Tests ItemUseScene, the menu opened on one inventory slot: which choices it lists for the item
 * there, how its white box and black frame are laid out, and what each choice does to the slot and
 * the save. Each test rests on ShippedItems, so the shipped item tables and an in-memory
 * currentSave are in place; the fixture adds its own gadget type and radio item for a stackable
 * item with two use options. Keys go straight to onKeyPressed, and results are read from
 * scene.finished, the slot, the save's number variables and the onUse log of RecordingUseType.
 */
#include "inventory/item_use_scene.hpp"

#include "unit/inventory/inventory_test_support.hpp"
#include "state/inventory.hpp"
#include "state/item_database.hpp"
#include "state/item_type.hpp"

#include <gtest/gtest.h>

namespace {
using Key = sf::Keyboard::Key;

// A type whose use options record what was chosen.
class RecordingUseType final : public ItemType {
public:
    // Records the (slot, option index) pair instead of acting, so a test can compare the exact
    // calls the scene made.
    void onUse(std::int32_t slot, std::int32_t option) override { uses.emplace_back(slot, option); }
    std::vector<std::pair<std::int32_t, std::int32_t>> uses;
};

class ItemUseSceneTest : public ::testing::Test {
protected:
    // The radio is bound to the gadget type here, but both enter the global tables only in
    // giveRadios.
    ItemUseSceneTest()
    {
        gadget.stackable = true;
        gadget.useOptions = {"Porneste", "Opreste"};
        radio.id = "radio";
        radio.type = &gadget;
    }
    // These two are fixture members, not heap objects, and this body runs before the ShippedItems
    // member is destroyed; its destructor deletes every entry left in the tables, so they must be
    // taken out first.
    ~ItemUseSceneTest() override
    {
        items.erase("radio");
        itemTypes.erase("gadget");
    }

    // Puts a stack of 5 radios (a type with two use options) into `slot`.
    void giveRadios(std::int32_t slot)
    {
        itemTypes["gadget"] = &gadget;
        items["radio"] = &radio;
        // A slot is its item id under the slot key plus its count under the count key; a count of
        // 5 makes it a stack, so throwing it away asks first.
        currentSave->setText(inventorySlotKey(slot), "radio");
        currentSave->setNumber(5, inventoryCountKey(slot));
    }

    // Flattens the menu lines to plain strings so a whole menu compares against one vector.
    std::vector<std::string> choices(const ItemUseScene& scene) const
    {
        std::vector<std::string> texts;
        for (const sf::Text& line : scene.choices().lines)
            texts.push_back(line.getString().toAnsiString());
        return texts;
    }

    ShippedItems shipped;
    RecordingUseType gadget;
    Item radio;
};

TEST_F(ItemUseSceneTest, ATypeWithoutUseOptionsOffersThrowingAwayAndCancelInACentredBox)
{
    giveItem("brass_key", 1);
    ItemUseScene scene(0);
    ASSERT_EQ(choices(scene), (std::vector<std::string>{"Arunca", "Cancel"}));
    const auto& lines = scene.choices().lines;
    EXPECT_EQ(lines[0].getFillColor(), selectedLineColor);
    float w = 0.f;
    for (const sf::Text& line : lines)
        w = std::max(w, line.getLocalBounds().width);
    // The widths come from the loaded font; with zero widths the centring checks below would prove
    // nothing.
    ASSERT_GT(w, 0.f) << "the font is needed for the widths";
    // Centred on the 800-wide screen: a widest line of 200 would start at x = 300.
    const float x = (800.f - w) / 2.f;
    EXPECT_FLOAT_EQ(lines[0].getPosition().x, x);
    // Two lines, 45 apart and 25 high, take 70, so they start at (600 − 70) / 2 = 265.
    EXPECT_FLOAT_EQ(lines[0].getPosition().y, 265.f);
    EXPECT_FLOAT_EQ(lines[1].getPosition().y, 310.f);  // its bottom at 310 + 25 = 335

    const sf::RectangleShape& box = scene.boxRectangle();
    // The box pads the lines by 15 on every side: top 265 − 15 = 250, bottom 335 + 15 = 350, so
    // height 100; width w + 30 from x − 15.
    EXPECT_EQ(box.getPosition(), sf::Vector2f(x - 15.f, 250.f));
    EXPECT_EQ(box.getSize(), sf::Vector2f(w + 30.f, 100.f));
    EXPECT_EQ(box.getFillColor(), sf::Color(255, 255, 255, 255));
    const sf::RectangleShape& frame = scene.frameRectangle();
    // The black frame reaches 3 further out on each side than the white box.
    EXPECT_EQ(frame.getPosition(), sf::Vector2f(x - 18.f, 247.f));
    EXPECT_EQ(frame.getSize(), sf::Vector2f(w + 36.f, 106.f));
    EXPECT_EQ(frame.getFillColor(), sf::Color(0, 0, 0, 255));
}

TEST_F(ItemUseSceneTest, UseOptionsComeFirst)
{
    // The shipped types offer none (they would do nothing); a type given one shows it first.
    findItemType("food")->useOptions = {"Eat"};
    giveItem("apple", 1);
    ItemUseScene scene(0);
    EXPECT_EQ(choices(scene), (std::vector<std::string>{"Eat", "Arunca", "Cancel"}));
    // Three lines take 2 × 45 + 25 = 115, so the first sits at (600 − 115) / 2 = 242.5.
    EXPECT_FLOAT_EQ(scene.choices().lines[0].getPosition().y, (600.f - (2.f * 45.f + 25.f)) / 2.f);
}

TEST_F(ItemUseSceneTest, EachChoiceIsCarriedOutAndClosesTheMenu)
{
    // The radio's menu is Porneste, Opreste, Arunca, Cancel; the cases show Z confirming like
    // Enter and S moving down like Down.
    struct Case {
        const char* choice;
        std::initializer_list<Key> keys;  // from the first choice
        bool slotEmptied;
        std::vector<std::pair<std::int32_t, std::int32_t>> uses;
    } const cases[] = {
        {"Porneste", {Key::Enter}, false, {{3, 0}}},
        {"Opreste", {Key::Down, Key::Z}, false, {{3, 1}}},
        {"Arunca, then \"Arunca all 5\"", {Key::Down, Key::Down, Key::Enter, Key::Down, Key::Enter}, true, {}},
        {"Cancel", {Key::S, Key::S, Key::S, Key::Enter}, false, {}},
        {"Escape", {Key::Down, Key::Escape}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // The gadget outlives each case, so its log is cleared, and giveRadios restores the stack
        // the Arunca case emptied.
        gadget.uses.clear();
        giveRadios(3);
        ItemUseScene scene(3);
        for (Key key : c.keys)
            scene.onKeyPressed(key);
        EXPECT_TRUE(scene.finished);
        EXPECT_EQ(itemInSlot(3) == nullptr, c.slotEmptied);
        // An emptied slot loses its count variable as well as its item.
        EXPECT_EQ(currentSave->numberVariables.count(inventoryCountKey(3)) == 0, c.slotEmptied);
        EXPECT_EQ(gadget.uses, c.uses);
    }
}

TEST_F(ItemUseSceneTest, AKeptItemIsNeverOfferedForThrowingAway)
{
    // The shipped oil can and cogs are of kept types; a loose apple or the key is not.
    const struct {
        const char* id;
        std::int32_t count;
        std::vector<std::string> choices;
    } cases[] = {
        {"oil_can", 1, {"Cancel"}},
        {"brass_cog", 2, {"Cancel"}},
        {"brass_key", 1, {"Arunca", "Cancel"}},
        {"apple", 1, {"Arunca", "Cancel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Slot 0 is reused by every case, so it is emptied before each giveItem.
        clearSlot(0);
        ASSERT_TRUE(giveItem(c.id, c.count));
        ItemUseScene scene(0);
        EXPECT_EQ(choices(scene), c.choices);
        // Whatever is pressed, the item stays.
        for (Key key : {Key::Down, Key::Down, Key::Enter})
            scene.onKeyPressed(key);
        EXPECT_TRUE(scene.finished);
        ASSERT_NE(itemInSlot(0), nullptr);
        EXPECT_EQ(itemInSlot(0)->id, c.id);
    }
}

TEST_F(ItemUseSceneTest, ThrowingAwayAStackAsksFirstAndKeepsItUnlessConfirmed)
{
    struct Case {
        const char* name;
        std::int32_t count;
        std::initializer_list<Key> keys;  // after choosing "Arunca"
        std::vector<std::string> asked;   // the lines shown after "Arunca"; empty: the menu closed at once
        bool emptied;
    } const cases[] = {
        {"one piece goes at once", 1, {}, {}, true},
        {"a stack is kept by default", 5, {Key::Enter}, {"Keep them", "Arunca all 5"}, false},
        {"a stack goes when confirmed", 5, {Key::Down, Key::Enter}, {"Keep them", "Arunca all 5"}, true},
        {"Escape keeps the stack", 2, {Key::Down, Key::Escape}, {"Keep them", "Arunca all 2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        giveRadios(3);
        // Overrides the stack of 5 that giveRadios set, so each case tests its own count.
        currentSave->setNumber(c.count, inventoryCountKey(3));
        ItemUseScene scene(3);
        for (Key key : {Key::Down, Key::Down, Key::Enter})   // past the two use options to "Arunca"
            scene.onKeyPressed(key);
        if (c.asked.empty()) {
            EXPECT_TRUE(scene.finished);
        } else {
            EXPECT_FALSE(scene.finished);
            EXPECT_EQ(choices(scene), c.asked);
            EXPECT_EQ(itemInSlot(3), &radio) << "nothing goes before the answer";
            // The box fits the question's lines.
            EXPECT_GT(scene.boxRectangle().getSize().x, scene.choices().lines[1].getLocalBounds().width);
            for (Key key : c.keys)
                scene.onKeyPressed(key);
            EXPECT_TRUE(scene.finished);
        }
        EXPECT_EQ(itemInSlot(3) == nullptr, c.emptied);
        if (!c.emptied)
            EXPECT_EQ(currentSave->getNumber(inventoryCountKey(3)), c.count);
        // Throwing away never goes through onUse.
        EXPECT_TRUE(gadget.uses.empty());
    }
}

TEST_F(ItemUseSceneTest, AChoiceIsCarriedOutOnceEvenIfMoreKeysFollowInTheSameFrame)
{
    giveRadios(0);
    ItemUseScene scene(0);
    for (Key key : {Key::Enter, Key::Enter, Key::Down, Key::Enter})
        scene.onKeyPressed(key);
    // One use despite three Enters, and the selection still at 0, show that every key after the
    // first choice was ignored, Down included.
    EXPECT_EQ(gadget.uses, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}}));
    EXPECT_EQ(scene.choices().selected, 0u);
}

}  // namespace
