#pragma once
// The shipped item tables and an in-memory save, for the tests of the
// inventory screens. While a ShippedItems lives, the global item tables hold
// what "Files/items/" of the built game holds (pictures included), and
// currentSave is an empty save that exists only in memory.
#include "scene/shared_resources.hpp"
#include "save/save_game.hpp"
#include "state/item.hpp"
#include "state/item_database.hpp"
#include "state/item_type.hpp"
#include "support/test_environment.hpp"

#include <SFML/Window/Event.hpp>
#include <fstream>
#include <memory>
#include <utility>

class ShippedItems {
public:
    ShippedItems()
    {
        loadSharedResources();
        std::swap(savedTypes, itemTypes);
        std::swap(savedItems, items);
        std::ifstream typesFile("Files/items/types.txt", std::ios::binary);
        std::ifstream itemsFile("Files/items/items.txt", std::ios::binary);
        readItemTypes(typesFile, "Files/items/types.txt", itemTypes);
        readItems(itemsFile, "Files/items/items.txt", itemTypes, items);
        CapturedStream quiet(std::cerr);  // the in-memory save has no folder to read
        save = std::make_unique<SaveGame>("t", true);
        currentSave = save.get();
    }

    ~ShippedItems()
    {
        currentSave = nullptr;
        for (auto& entry : items)
            delete entry.second;
        for (auto& entry : itemTypes)
            delete entry.second;
        std::swap(savedTypes, itemTypes);
        std::swap(savedItems, items);
    }

    ShippedItems(const ShippedItems&) = delete;
    ShippedItems& operator=(const ShippedItems&) = delete;

    TempGameDir dir;
    std::unique_ptr<SaveGame> save;

private:
    ItemTypeTable savedTypes;
    ItemTable savedItems;
};
