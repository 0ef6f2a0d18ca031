#pragma once
// A save to play with and item tables made by hand, for the tests of the
// inventory, the conditions and the console. While a GameStateFixture lives,
// currentSave points to an empty save ("t", loaded from a folder that does not
// exist) inside a temporary game folder, and the global item tables hold only
// what the test added; everything is put back afterwards.
#include "save/save_game.hpp"
#include "state/item.hpp"
#include "state/item_database.hpp"
#include "state/item_type.hpp"
#include "support/test_environment.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Every item and item type holds a texture, and SFML builds its shared graphics
// context for the first texture alive and tears it down with the last one:
// building it again for every test is slow and, repeated often, can be refused
// by the X server. One texture kept until the end of the test run avoids that.
inline void keepGraphicsContextAlive()
{
    static const sf::Texture* const keptAlive = new sf::Texture;
    (void)keptAlive;
}

// An item type that records when its hooks are called.
class RecordingItemType final : public ItemType {
public:
    void onSlotFilled(std::int32_t slot) override { filled.push_back(slot); }
    void onSlotCleared(std::int32_t slot) override
    {
        cleared.push_back(slot);
        // The hook runs before the slot is emptied.
        slotHeldItemWhenCleared.push_back(!currentSave->getText("inventory_slot_" + std::to_string(slot)).empty());
    }

    std::vector<std::int32_t> filled;
    std::vector<std::int32_t> cleared;
    std::vector<bool> slotHeldItemWhenCleared;
};

class GameStateFixture {
public:
    GameStateFixture()
    {
        keepGraphicsContextAlive();
        std::swap(savedTypes, itemTypes);
        std::swap(savedItems, items);
        save = std::make_unique<SaveGame>("t", true);
        currentSave = save.get();
    }

    ~GameStateFixture()
    {
        currentSave = nullptr;
        std::swap(savedTypes, itemTypes);
        std::swap(savedItems, items);
    }

    GameStateFixture(const GameStateFixture&) = delete;
    GameStateFixture& operator=(const GameStateFixture&) = delete;

    RecordingItemType& addType(const std::string& name, bool stackable, std::vector<std::string> propertyNames = {},
                               std::vector<std::string> metaNames = {})
    {
        auto type = std::make_unique<RecordingItemType>();
        type->typeName = name;
        type->stackable = stackable;
        type->propertyNames = std::move(propertyNames);
        type->metaNames = std::move(metaNames);
        itemTypes[name] = type.get();
        ownedTypes.push_back(std::move(type));
        return *static_cast<RecordingItemType*>(ownedTypes.back().get());
    }

    Item& addItem(const std::string& id, const std::string& displayName, ItemType* type,
                  std::vector<std::int32_t> values = {})
    {
        auto item = std::make_unique<Item>();
        item->id = id;
        item->displayName = displayName;
        item->type = type;
        item->values = std::move(values);
        items[id] = item.get();
        ownedItems.push_back(std::move(item));
        return *ownedItems.back();
    }

    // food stacks (apple, cookie); key does not and has two per-slot values (brass_key).
    void addStandardItems()
    {
        food = &addType("food", true, {"Energie"});
        key = &addType("key", false, {"Greutate"}, {"Folosiri", "Uzura"});
        addItem("apple", "Mar", food, {5});
        addItem("cookie", "Biscuit", food, {3});
        addItem("brass_key", "Cheie de alama", key, {1});
    }

    TempGameDir dir{false};
    std::unique_ptr<SaveGame> save;
    RecordingItemType* food = nullptr;
    RecordingItemType* key = nullptr;

private:
    ItemTypeTable savedTypes;
    ItemTable savedItems;
    std::vector<std::unique_ptr<ItemType>> ownedTypes;
    std::vector<std::unique_ptr<Item>> ownedItems;
};
