#pragma once
#include "scene/button_set.hpp"

class MenuScene;

// "Continue", "New Game", "Quit": greyed by how many saves exist.
class MainMenuButtonSet final : public ButtonSet {
public:
    explicit MainMenuButtonSet(MenuScene* owner);
    void onActivate(int index) override;

private:
    MenuScene* owner;
};
