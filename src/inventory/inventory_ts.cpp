#include "inventory/inventory_ts.hpp"

#include "inventory/inventory_scene.hpp"
#include "inventory/item_use_scene.hpp"
#include "save/save_game.hpp"
#include "state/inventory.hpp"

#include <cstdint>
#include <memory>

InventoryTS::InventoryTS(InventoryScene* scene) : TextSelector(20.f, 2.0f), owner(scene)
{
}

void InventoryTS::onSelect(unsigned index)
{
    owner->showSlot(static_cast<std::int32_t>(index));
}

void InventoryTS::onActivate(unsigned index)
{
    const auto slot = static_cast<std::int32_t>(index);
    // One item-use menu at a time: a second confirmation in the same frame would
    // replace, and so lose, the first one.
    if (owner->nextScene)
        return;
    if (currentSave && itemInSlot(slot))
        owner->nextScene = std::make_unique<ItemUseScene>(slot);
}
