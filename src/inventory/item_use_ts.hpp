#pragma once
#include "scene/text_selector.hpp"

class ItemUseScene;

// The choices of the item-use menu: the item type's use options, then
// "Arunca" (throw away) and "Cancel".
class ItemUseTS final : public TextSelector {
public:
    explicit ItemUseTS(ItemUseScene* owner);

    // The last line does nothing, the one before it empties the slot, any other
    // is handed to the item type's onUse; the menu closes in every case.
    void onActivate(unsigned index) override;

    ItemUseScene* owner;
};
