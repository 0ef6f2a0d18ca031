#pragma once
#include <cstddef>

// How loud each part of the mix plays, and the rule that keeps the sum of
// everything that can sound at once below full scale.
namespace MixLevels {
// Gains from 0 to 1 (SFML volumes are these times 100). The music sits a
// little above the footsteps and the blips, which come often and would
// otherwise turn an hour of play into clicking over a faint tune.
constexpr float music = 0.33f;
constexpr float effects = 0.21f;
// Effects that may sound at once (see EffectVoices).
constexpr std::size_t effectVoices = 3;

// The mix never clips. Every sample of a sound file lies within full scale,
// so the loudest the output can ever be is every effect voice and the music
// peaking together: effectVoices * effects + music. A fade between two tracks
// never adds up to more than one track (the old one fades out faster than the
// new one comes in, see MusicPlayer). The sum keeps a few percent under full
// scale for the small overshoot of the resampler that changes a voice's pitch.
constexpr float loudest = static_cast<float>(effectVoices) * effects + music;
static_assert(loudest <= 0.97f, "the voices that can sound at once would clip");
}
