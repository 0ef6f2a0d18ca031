#pragma once
#include "scene/text_selector.hpp"

class ItemUseScene;

// The lines of the item-use menu; what each line means is the scene's to know.
class ItemUseTS final : public TextSelector {
public:
    explicit ItemUseTS(ItemUseScene* owner);

    // Hands the chosen line to the scene.
    void onActivate(unsigned index) override;

    ItemUseScene* owner;
};
