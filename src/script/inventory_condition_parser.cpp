#include "script/inventory_condition_parser.hpp"

#include "base/text_scanner.hpp"
#include "save/save_game.hpp"
#include "script/inventory_action.hpp"
#include "state/inventory.hpp"
#include "state/item.hpp"
#include "state/item_database.hpp"
#include "state/item_type.hpp"

#include <algorithm>

namespace {
// A slot number written as decimal digits only, 0..9; -1 otherwise.
int slotNumber(const std::string& text)
{
    if (text.empty())
        return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        // Held at 10 so that long runs of digits cannot overflow.
        value = std::min(value * 10 + (c - '0'), int(inventorySlotCount));
    }
    return value < inventorySlotCount ? value : -1;
}

// Pieces of `id` in one slot: a stack's count, one for an item that does not stack.
std::int32_t piecesInSlot(const std::string& id, std::int32_t slot)
{
    if (currentSave->getText(inventorySlotKey(slot)) != id)
        return 0;
    const Item* item = findItem(id);
    if (item && item->type && item->type->stackable)
        return std::max(currentSave->getNumber(inventoryCountKey(slot)), 0);
    return 1;
}

// Takes `count` pieces of `id` when the inventory holds that many, from the
// highest slot down; a slot left with nothing is emptied.
bool takePieces(const std::string& id, std::int32_t count)
{
    if (id.empty() || count < 1 || InventoryConditionParser::piecesHeld(id) < count)
        return false;
    for (std::int32_t slot = inventorySlotCount - 1; slot >= 0 && count > 0; --slot) {
        const std::int32_t here = piecesInSlot(id, slot);
        if (here == 0)
            continue;
        const std::int32_t taken = std::min(here, count);
        count -= taken;
        if (taken == here)
            clearSlot(slot);
        else
            currentSave->setNumber(here - taken, inventoryCountKey(slot));
    }
    return true;
}
}

std::int64_t InventoryConditionParser::piecesHeld(const std::string& id)
{
    std::int64_t held = 0;
    for (std::int32_t slot = 0; slot < inventorySlotCount; ++slot)
        held += piecesInSlot(id, slot);
    return held;
}

InventoryConditionParser::InventoryConditionParser(const std::string& rest, std::size_t from)
{
    TextScanner words(rest, from);
    words.word(operation);
    words.word(argument);
    std::int32_t given = 0;
    // A missing or malformed count leaves 1.
    if (words.number(given))
        count = given;
}

int InventoryConditionParser::evaluate()
{
    // The inventory lives in the save: without one there is nothing to change yet.
    if (!currentSave)
        return -1;
    // A question, not an operation: asked afresh every time, so it never wears out.
    if (operation == "has")
        return !argument.empty() && piecesHeld(argument) >= std::max(count, 1) ? 1 : 0;
    if (done)
        return -1;
    done = true;
    if (operation == "give")
        return InventoryAction::give(argument, count) ? 1 : 0;
    if (operation == "remove") {
        const int slot = slotNumber(argument);
        if (slot < 0)
            return -1;
        return clearSlot(slot) ? 1 : 0;
    }
    if (operation == "take")
        return takePieces(argument, count) ? 1 : 0;
    return -1;
}
