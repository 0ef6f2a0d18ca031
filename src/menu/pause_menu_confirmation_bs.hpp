#pragma once
#include "scene/button_set.hpp"

class PauseMenuScene;

// The answers to "unsaved work, what now?": "Save and leave" and "Don't save".
class PauseMenuConfirmationBS final : public ButtonSet {
public:
    explicit PauseMenuConfirmationBS(PauseMenuScene* owner);

    // 0 writes currentSave and leaves for the main menu once the write took
    // (after a failed write the question stays, so no work is lost unasked);
    // 1 leaves without writing.
    void onActivate(int index) override;

    static constexpr int saveAndLeave = 0;
    static constexpr int leaveWithoutSaving = 1;

    PauseMenuScene* owner;
};
