#include "inventory/item_use_ts.hpp"

#include "audio/sound_board.hpp"
#include "inventory/item_use_scene.hpp"
#include "save/save_game.hpp"
#include "state/inventory.hpp"
#include "state/item.hpp"
#include "state/item_type.hpp"

#include <cstdint>

ItemUseTS::ItemUseTS(ItemUseScene* scene) : TextSelector(25.f, 1.8f), owner(scene)
{
}

void ItemUseTS::onActivate(unsigned index)
{
    const std::size_t count = lines.size();
    const std::int32_t slot = owner->slot;
    if (currentSave && index + 1 < count) {
        if (index + 2 == count) {
            clearSlot(slot);
            SoundBoard::play(SoundEffect::ThrowAway);
        } else {
            const Item* item = itemInSlot(slot);
            if (item && item->type)
                item->type->onUse(slot, static_cast<std::int32_t>(index));
        }
    }
    owner->finished = true;
}
