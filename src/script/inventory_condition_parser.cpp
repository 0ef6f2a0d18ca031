#include "script/inventory_condition_parser.hpp"

#include "core/text_scanner.hpp"
#include "save/save_game.hpp"
#include "state/inventory.hpp"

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
    if (done || !currentSave)
        return -1;
    done = true;
    if (operation == "give")
        return giveItem(argument, count) ? 1 : 0;
    if (operation == "remove") {
        const int slot = slotNumber(argument);
        if (slot < 0)
            return -1;
        return clearSlot(slot) ? 1 : 0;
    }
    return -1;
}
