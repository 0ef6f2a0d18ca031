#pragma once
#include "scene/button_set.hpp"

class EndingScene;

// The end screen's answers to "Continue after the end?": play on in the
// school, or go back to the main menu.
class EndingBS final : public ButtonSet {
public:
    explicit EndingBS(EndingScene* scene);
    void onActivate(int index) override;

    enum { playOn = 0, mainMenu = 1 };

private:
    EndingScene* owner;
};

// Asked on the end screen before the main menu when the story has changed since
// it was last saved, as the pause menu asks: save and leave, or leave without saving.
class EndingConfirmationBS final : public ButtonSet {
public:
    explicit EndingConfirmationBS(EndingScene* scene);
    void onActivate(int index) override;

    enum { saveAndLeave = 0, dontSave = 1 };

private:
    EndingScene* owner;
};
