#pragma once
#include "scene/button_set.hpp"

class SaveSelectionScene;

// "Play" and "Delete" for the save chosen on the save screen.
class SaveConfirmationBS final : public ButtonSet {
public:
    explicit SaveConfirmationBS(SaveSelectionScene* owner);

    // 0, Play: loads the save into currentSave and replaces the save screen by
    // the walking scene of its room. 1, Delete: removes the save, shows the
    // "was deleted." pop-up and replaces the screen by a fresh one (or by the
    // main menu when no save is left). Either stays on the save screen, back
    // at choosing a save, when the save cannot be read or removed; a save that
    // could not be removed is announced with "was not deleted.".
    void onActivate(int index) override;

    static constexpr int play = 0;
    static constexpr int remove = 1;

    SaveSelectionScene* owner;

private:
    void playSave(const std::string& name);
    void deleteChosenSave(const std::string& name);
};
