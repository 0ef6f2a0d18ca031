#pragma once
#include "scene/button_set.hpp"

class PauseMenuScene;

// "Resume", "Save" and "Main Menu" of the pause menu.
class PauseMenuBS final : public ButtonSet {
public:
    explicit PauseMenuBS(PauseMenuScene* owner);

    // 0 closes the pause menu. 1 writes currentSave and shows the "was saved."
    // pop-up; the menu stays. 2 leaves for the main menu, asking first when
    // currentSave has unsaved changes.
    void onActivate(int index) override;

    static constexpr int resume = 0;
    static constexpr int save = 1;
    static constexpr int mainMenu = 2;

    PauseMenuScene* owner;
};
