#pragma once
#include "dialogue/speech_cut_scene.hpp"

#include <string>

// The opening cut-scene of a new game. Its sequence names the new save; when
// it ends, the save gets the start of the game (the classroom, the player's
// place and facing), is written, and the first room's walking scene follows.
// A sequence that ended without naming a save goes back to the main menu.
class WelcomeSCS final : public SpeechCutScene {
public:
    explicit WelcomeSCS(const std::string& name);

    void onSequenceEnd() override;

private:
    std::string sequenceName;
};
