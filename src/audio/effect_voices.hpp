#pragma once
#include "audio/mix_levels.hpp"
#include "audio/sound_effect.hpp"

#include <array>
#include <cstddef>

// Chooses the voice a new effect plays on. At most MixLevels::effectVoices
// effects sound at once, and one effect never sounds on two voices: playing it
// again restarts its own voice. Copies of one sound would otherwise pile up
// in phase whenever the audio mixer runs late and starts everything asked in
// the meantime at the same sample (a blip's sum then clipped). When every
// voice sounds, the one with the least left to play gives way, so a long ring
// like the great bell is not cut by a click.
class EffectVoices final {
public:
    static constexpr std::size_t count = MixLevels::effectVoices;

    // What a voice plays now.
    struct Voice {
        bool sounding = false;
        SoundEffect effect = SoundEffect::Blip;
        float secondsLeft = 0.f;
    };
    using Voices = std::array<Voice, count>;

    // The index of the voice `effect` should play on.
    static std::size_t choose(SoundEffect effect, const Voices& voices);
};
