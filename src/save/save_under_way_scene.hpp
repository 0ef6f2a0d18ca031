#pragma once
#include "scene/scene.hpp"

class SaveGame;

// A save from the pause menu while play goes on: the write runs on the save's
// worker (SaveGame::startWrite), and this overlay, which draws nothing, asks
// once a frame whether it is done. A write that reached the disk is announced
// then, on the game thread, with the "was saved." pop-up; one that failed was
// reported on the error stream and is not announced, and its changes stay
// unsaved, as when the game waited for its writes. The overlay then finishes;
// it also finishes when the save it watches is no longer the one in use.
class SaveUnderWayScene final : public Scene {
public:
    explicit SaveUnderWayScene(SaveGame& save);

    // Starts writing the save in use and places the overlay that announces it.
    // Without a running Game, or with another scene already handed to it this
    // frame, it waits for the write instead and announces it at once.
    static void saveCurrentGame();

    void draw(sf::RenderTarget&, sf::RenderStates) const override {}
    void update(float dt) override;
    void onResize(unsigned, unsigned) override {}

private:
    SaveGame* watched;
};
