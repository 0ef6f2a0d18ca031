#pragma once
#include "save/save_list.hpp"
#include "scene/button_set.hpp"

class SaveSelectionScene;

// The column of the first five save names on the save screen. Moving onto a
// save shows its preview; activating it offers Play and Delete for it.
class SaveSelectionBS final : public ButtonSet {
public:
    // Five buttons 300 x 80 at x 50, y = 60, 160, ... 460; when fewer than five
    // saves are listed, the rest read "---", are grey and are never selected.
    explicit SaveSelectionBS(SaveSelectionScene* owner);

    void onActivate(int index) override;
    void onSelect(int index) override;

    static constexpr int buttonCount = static_cast<int>(saveSlotCount);

    SaveSelectionScene* owner;
};
