#pragma once
#include "core/texture_slot.hpp"

#include <cstdint>
#include <string>
#include <vector>

class ItemType;

// One item the player can carry, read from "Files/items/items.txt". Inventory
// slots store only the id; everything else is looked up here.
struct Item {
    std::string id;
    std::string displayName;
    ItemType* type = nullptr;            // null when items.txt named an unknown type
    std::vector<std::int32_t> values;    // shown with the type's propertyNames, by position
    std::string description;             // several lines joined by "\n"
    TextureSlot picture;                 // "Files/items/<id>.png", else "Files/items/item_not_found.png";
                                         // never made when the items were read without pictures
};
