#pragma once
#include <string>

// Decides when revealed dialogue text sounds a blip, and at what pitch. A blip
// is never closer than `blipGap` to the one before and comes only on letters
// and digits, so 20 characters a second give a soft patter and the quick
// reveal (X held) does not turn into a buzz. Each speaker's portrait has its
// own pitch, so the voice changes with the face.
class DialogueVoice final {
public:
    static constexpr float blipGap = 0.09f;

    // The speaker now talking: a portrait name ("anna"), or "" for the narrator.
    void setSpeaker(const std::string& portrait);
    float pitch() const { return speakerPitch; }

    // True when the character `c`, revealed at `seconds` on a running clock, sounds a blip.
    bool blipAt(char c, float seconds);

    // The pitch of a portrait's voice: the narrator 1, each name one of a few
    // steps between a fourth below and a fifth above, the same every time.
    static float pitchFor(const std::string& portrait);

    // True when the first `length` characters of `shown` end with the word
    // BONG in capitals at the start of a word (what follows is not revealed
    // yet, so "BONGO" rings too): the great bell sounds.
    static bool strikesBell(const std::string& shown, std::size_t length);

private:
    float speakerPitch = 1.f;
    float lastBlip = -1.f;
};
