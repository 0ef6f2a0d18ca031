#pragma once
#include "core/texture_slot.hpp"

#include <cstdint>
#include <string>
#include <vector>

// A category of items, read from "Files/items/types.txt": whether its items
// stack in one inventory slot, the labels of their property values, the names
// of the per-slot values kept in "inventory_meta_" variables, and the entries
// of their use menu, and whether the story needs its items so much that the
// use menu never offers throwing them away ("kept": the stack rule line says
// so, e.g. "not stackable, kept"). The three hooks let a type react to the inventory; the
// plain type does nothing in them.
class ItemType {
public:
    // A type with no name and no picture (tests build types by hand).
    ItemType() = default;
    // A named type; loads "Files/items/<name>.png" (left empty when missing),
    // unless told to skip it: then its picture slot stays empty.
    explicit ItemType(const std::string& name, PictureLoading pictures = PictureLoading::Load);
    ItemType(const ItemType&) = delete;
    ItemType& operator=(const ItemType&) = delete;
    virtual ~ItemType() = default;

    // After an item of this type was put into the empty inventory slot `slot`.
    virtual void onSlotFilled(std::int32_t slot);
    // The player chose use-menu entry `option` (index into useOptions) for the item in `slot`.
    virtual void onUse(std::int32_t slot, std::int32_t option);
    // Before the inventory slot `slot`, holding an item of this type, is emptied.
    virtual void onSlotCleared(std::int32_t slot);

    std::vector<std::string> propertyNames;
    std::vector<std::string> metaNames;
    std::vector<std::string> useOptions;
    bool stackable = false;
    bool kept = false;
    std::string typeName;
    TextureSlot picture;
};
