/*
 * Passes the confirmed line's index to its scene's choose, which acts on it.
 */
#include "inventory/item_use_ts.hpp"

#include "inventory/item_use_scene.hpp"

ItemUseTS::ItemUseTS(ItemUseScene* scene) : TextSelector(25.f, 1.8f), owner(scene)
{
}

void ItemUseTS::onActivate(unsigned index)
{
    owner->choose(index);
}
