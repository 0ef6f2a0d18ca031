#include "audio/effect_voices.hpp"

std::size_t EffectVoices::choose(SoundEffect effect, const Voices& voices)
{
    // Its own voice first: a restart never adds a second copy.
    for (std::size_t i = 0; i < count; ++i)
        if (voices[i].sounding && voices[i].effect == effect)
            return i;
    for (std::size_t i = 0; i < count; ++i)
        if (!voices[i].sounding)
            return i;
    std::size_t nearestEnd = 0;
    for (std::size_t i = 1; i < count; ++i)
        if (voices[i].secondsLeft < voices[nearestEnd].secondsLeft)
            nearestEnd = i;
    return nearestEnd;
}
