/*
 * Decides, character by character, whether revealed dialogue sounds a blip (state kept in
 * `lastBlip`), gives each portrait a fixed pitch by hashing its name into `voicePitches`, and
 * spots BONG at the end of revealed text.
 */
#include "audio/dialogue_voice.hpp"

#include <cctype>
#include <cstdint>

namespace {
// Frequency ratios of a few just intervals around the unison.
constexpr float voicePitches[] = {0.75f, 0.84f, 0.89f, 1.12f, 1.26f, 1.33f, 1.5f};
}

void DialogueVoice::setSpeaker(const std::string& portrait)
{
    speakerPitch = pitchFor(portrait);
}

bool DialogueVoice::blipAt(char c, float seconds)
{
    if (!std::isalnum(static_cast<unsigned char>(c)))
        return false;
    // A clock that went back (seconds below `lastBlip`) blips at once and restarts the gap; e.g.
    // last 1.00, now 1.05 is silent.
    if (lastBlip >= 0.f && seconds - lastBlip < blipGap && seconds >= lastBlip)
        return false;
    lastBlip = seconds;
    return true;
}

bool DialogueVoice::strikesBell(const std::string& shown, std::size_t length)
{
    static const std::string word = "BONG";
    if (length > shown.size() || length < word.size() || shown.compare(length - word.size(), word.size(), word) != 0)
        return false;
    // "a BONG" at length 6 checks the space before it and rings; "OBONG" does not.
    return length == word.size() || !std::isalpha(static_cast<unsigned char>(shown[length - word.size() - 1]));
}

float DialogueVoice::pitchFor(const std::string& portrait)
{
    if (portrait.empty() || portrait == "NONE")
        return 1.f;
    // FNV-1a, taken modulo the seven ratios, so a name always maps to the same pitch.
    std::uint32_t hash = 2166136261u;
    for (char c : portrait)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return voicePitches[hash % (sizeof voicePitches / sizeof voicePitches[0])];
}
