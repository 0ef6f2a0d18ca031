/*
 * Keeps the inventory as save variables per slot: the item id as text, a count for stackable
 * items, and numbered meta values per type. Giving first stacks onto a slot already holding the
 * id, or else fills the first empty slot and lets the type react. Clearing lets the type react,
 * then removes the slot's variables. The listing functions read the same variables to build
 * display lines. Functions that touch slots dereference currentSave without checking it.
 */
#include "state/inventory.hpp"

#include "save/save_game.hpp"
#include "state/item.hpp"
#include "state/item_database.hpp"
#include "state/item_type.hpp"

#include <cstdint>
#include <limits>

namespace {
// Counts have no bounds, but they must not wrap around.
std::int32_t saturatedSum(std::int32_t a, std::int32_t b)
{
    // Example: 2147483647 + 1 is 2147483648 in 64 bits, which is clamped back to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

bool slotIsEmpty(std::int32_t slot)
{
    return currentSave->getText(inventorySlotKey(slot)).empty();
}

bool giveOne(const std::string& id, ItemType& type, std::int32_t count)
{
    // A stackable item joins the first slot with the same id whatever the count, even zero or
    // negative; saturatedSum keeps the total from wrapping.
    if (type.stackable)
        for (std::int32_t slot = 0; slot < inventorySlotCount; ++slot)
            if (currentSave->getText(inventorySlotKey(slot)) == id) {
                const std::string key = inventoryCountKey(slot);
                currentSave->setNumber(saturatedSum(currentSave->getNumber(key), count), key);
                return true;
            }

    // Reached by non-stackable items, and by stackable ones with no slot yet; slots are tried from
    // 0 upward.
    for (std::int32_t slot = 0; slot < inventorySlotCount; ++slot)
        if (slotIsEmpty(slot)) {
            currentSave->setText(inventorySlotKey(slot), id);
            // Non-stackable slots get no count variable, so countPart shows "--" for them.
            if (type.stackable)
                currentSave->setNumber(count, inventoryCountKey(slot));
            type.onSlotFilled(slot);
            return true;
        }
    return false;
}

std::string countPart(std::int32_t slot)
{
    const auto& numbers = currentSave->numberVariables;
    auto found = numbers.find(inventoryCountKey(slot));
    if (found == numbers.end())
        return "--";
    std::string digits = std::to_string(found->second);
    // Example: a count of 7 shows as "07", 123 as "123", and -5 stays "-5".
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return digits;
}
}

std::string inventorySlotKey(std::int32_t slot)
{
    return "inventory_slot_" + std::to_string(slot);
}

std::string inventoryCountKey(std::int32_t slot)
{
    return "inventory_count_" + std::to_string(slot);
}

std::string inventoryMetaKey(std::int32_t metaIndex, std::int32_t slot)
{
    return "inventory_meta_" + std::to_string(metaIndex) + "_" + std::to_string(slot);
}

bool giveItem(const std::string& id, std::int32_t count)
{
    Item* item = findItem(id);
    // An item without a type cannot be carried: nothing would know how it stacks.
    if (!item || !item->type)
        return false;
    ItemType& type = *item->type;
    // A count of 1 takes one slot either way, and a stackable count of any size goes into one
    // slot.
    if (type.stackable || count == 1)
        return giveOne(id, type, count);

    // A non-stackable item with a count of zero or less gives nothing but still reports success.
    if (count < 1)
        return true;
    // Each piece takes its own slot; if slots run out midway, the pieces already placed stay and
    // false is returned.
    for (std::int32_t piece = 0; piece < count; ++piece)
        if (!giveOne(id, type, 1))
            return false;
    return true;
}

bool clearSlot(std::int32_t slot)
{
    if (slotIsEmpty(slot))
        return false;
    // An id the database does not know (an old save, a hand-written variable)
    // is still cleared: without a type there are no meta values to remove.
    const Item* item = itemInSlot(slot);
    ItemType* type = item ? item->type : nullptr;
    // Called while the slot's variables still exist.
    if (type)
        type->onSlotCleared(slot);

    currentSave->removeText(inventorySlotKey(slot));
    currentSave->removeNumber(inventoryCountKey(slot));
    const std::size_t metaCount = type ? type->metaNames.size() : 0;
    // Meta keys are removed by index, up to the number of meta names the type has.
    for (std::size_t m = 0; m < metaCount; ++m)
        currentSave->removeNumber(inventoryMetaKey(static_cast<std::int32_t>(m), slot));
    return true;
}

Item* itemInSlot(std::int32_t slot)
{
    const std::string id = currentSave->getText(inventorySlotKey(slot));
    // An id the database does not know yields null, just as an empty slot does.
    return id.empty() ? nullptr : findItem(id);
}

std::int32_t slotMeta(std::int32_t slot, std::int32_t metaIndex)
{
    return currentSave->getNumber(inventoryMetaKey(metaIndex, slot));
}

std::vector<std::string> inventoryLines()
{
    std::vector<std::string> lines;
    lines.reserve(inventorySlotCount);
    for (std::int32_t slot = 0; slot < inventorySlotCount; ++slot) {
        const std::string id = currentSave->getText(inventorySlotKey(slot));
        std::string namePart = " --------";
        if (!id.empty()) {
            // An unknown id shows itself, so a broken slot can still be seen and thrown away.
            const Item* item = findItem(id);
            namePart = " " + (item ? item->displayName : id);
        }
        lines.push_back(countPart(slot) + namePart);
    }
    return lines;
}

std::vector<std::string> slotDetailLines(std::int32_t slot)
{
    std::vector<std::string> lines;
    const Item* item = itemInSlot(slot);
    if (!item || !item->type)
        return lines;
    const ItemType& type = *item->type;

    // One line per item value, labelled by the type's property name at the same index.
    for (std::size_t k = 0; k < item->values.size(); ++k) {
        // Values without a label are a content error; they are shown unlabelled rather than dropped.
        const std::string label = k < type.propertyNames.size() ? type.propertyNames[k] : std::string();
        lines.push_back(" >  " + label + " " + std::to_string(item->values[k]));
    }
    // The meta lines follow the value lines, one per meta name of the type.
    for (std::size_t m = 0; m < type.metaNames.size(); ++m)
        lines.push_back(">> " + type.metaNames[m] + " " + std::to_string(slotMeta(slot, static_cast<std::int32_t>(m))));
    return lines;
}
