#pragma once
#include "synth.hpp"

#include <string>
#include <vector>

// A finished sound and the name of its file (without folder and extension).
struct MadeSound {
    std::string name;
    SampleBuffer buffer;
};

// Every effect of the game (Files/sounds/), each matched in loudness to the others.
std::vector<MadeSound> makeEffects();
// Every music track (Files/music/): seamless loops (the last sample flows
// into the first, with no fade and no silence at the end), matched in loudness. False, with the reason in `error`, when a tune's
// note data cannot be read.
bool makeMusic(std::vector<MadeSound>& tracks, std::string& error);

// The loudness every effect is brought to, and every track (RMS, full scale 1).
// The game plays music and effects each at its own level (MixLevels), which
// sets the balance a player hears between them.
constexpr float effectLoudness = 0.2f;
constexpr float musicLoudness = 0.16f;
// No sample of any file goes past this.
constexpr float highestPeak = 0.85f;
