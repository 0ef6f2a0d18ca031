#pragma once

#include "unit/save/save_screen_test_support.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

// A game in progress, as the pause menu and the end screen find it: the listed
// save "hero" is currentSave, in a game folder of its own. Each test starts its
// RunningGame in `run`; keys reach it one frame each.
class GameInPlayTest : public ::testing::Test {
protected:
    GameInPlayTest()
    {
        loadSharedResources();
        theGame = nullptr;  // the new save's thumbnail needs no world
        setCurrentSave(std::make_unique<SaveGame>("hero", false));
    }
    ~GameInPlayTest() override { run.reset(); }

    std::size_t scenes() const { return run->game.stack().size(); }

    TempGameDir dir;
    CapturedStream quiet{std::cerr};  // the room "yard" is not on disk
    FakeKeyboard keys;
    CurrentSaveGuard saveGuard;
    std::unique_ptr<RunningGame> run;
};
