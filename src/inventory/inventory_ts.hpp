#pragma once
#include "scene/text_selector.hpp"

class InventoryScene;

// The list of the ten inventory slots. Moving onto a slot shows its item on
// the right; activating a slot that holds an item opens its use menu.
class InventoryTS final : public TextSelector {
public:
    explicit InventoryTS(InventoryScene* owner);

    void onSelect(unsigned index) override;
    void onActivate(unsigned index) override;

    InventoryScene* owner;
};
