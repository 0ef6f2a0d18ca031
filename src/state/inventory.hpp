#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Item;

// The player's inventory: ten slots kept as variables of currentSave, so it is
// saved and loaded like every other variable. Slot i is
//   "inventory_slot_" + i          text: the item id ("" or absent: empty slot)
//   "inventory_count_" + i         number: how many, only for stackable types
//   "inventory_meta_" + m + "_" + i  number: per-slot value m of the item's type
// Every operation works on currentSave, which must exist.

constexpr std::int32_t inventorySlotCount = 10;

// Puts `count` items of `id` into the inventory: a stackable item joins the
// slot already holding it, else fills the lowest empty slot; a non-stackable
// item takes one slot per piece. False when the id is unknown (or has no type)
// or the inventory is full; pieces already placed by a multiple give stay.
bool giveItem(const std::string& id, std::int32_t count);

// Empties a slot (its id, count and meta values); false when it was empty.
bool clearSlot(std::int32_t slot);

// The item in a slot; null for an empty slot or an id the database does not know.
Item* itemInSlot(std::int32_t slot);

// Per-slot value `metaIndex` of a slot (0 when absent).
std::int32_t slotMeta(std::int32_t slot, std::int32_t metaIndex);

// One line per slot: the count ("--" without one, else at least two digits)
// and " " + the item's name, or " --------" for an empty slot.
std::vector<std::string> inventoryLines();

// The property values (" >  Label value") and per-slot values (">> Name value")
// of the item in a slot; empty when the slot holds no known item.
std::vector<std::string> slotDetailLines(std::int32_t slot);

// The variable keys of a slot.
std::string inventorySlotKey(std::int32_t slot);
std::string inventoryCountKey(std::int32_t slot);
std::string inventoryMetaKey(std::int32_t metaIndex, std::int32_t slot);
