/*
 * Builds every sound effect from the synthesizer. Small helpers write note phrases, noise-based
 * footsteps or fixed door and bell recipes into a SampleBuffer sized to hold their last release,
 * and makeEffects passes each one through finish before collecting it. finish levels an effect by
 * its first 80 ms to effectLoudness, then lowers it again only if a sample would pass highestPeak,
 * so the peak limit wins over loudness, and fades both ends last.
 */
#include "sound_designs.hpp"

#include <algorithm>

namespace {
// Loudness is measured over the sounding part only: the first 80 ms, where
// every effect has its body, so a long ring-out does not make a sound seem quiet.
float bodyRms(const SampleBuffer& sound)
{
    // Starts empty; the copy below gives it at most 0.08 × 44100 = 3528 samples, or the whole
    // sound when that is shorter.
    SampleBuffer body(0.f);
    const std::size_t count = std::min(sound.samples.size(), static_cast<std::size_t>(0.08f * sampleRate));
    body.samples.assign(sound.samples.begin(), sound.samples.begin() + static_cast<long>(count));
    return body.rms();
}

MadeSound finish(const std::string& name, SampleBuffer sound)
{
    // A silent body (RMS 0) leaves the sound unscaled instead of dividing by zero.
    const float body = bodyRms(sound);
    if (body > 0.f)
        sound.scale(effectLoudness / body);
    if (sound.peak() > highestPeak)
        sound.scale(highestPeak / sound.peak());
    // The fade comes after both scalings: 2 ms is 88 samples at each end.
    sound.fadeEnds(0.002f);
    return {name, std::move(sound)};
}

Voice voice(Timbre timbre, float attack, float decay, float sustain, float release, float gain = 1.f)
{
    return {timbre, {attack, decay, sustain, release}, gain};
}

// A short run of notes, one every `gap` seconds, each held `held`.
SampleBuffer phrase(std::initializer_list<const char*> notes, float gap, float held, const Voice& v)
{
    // The length counts one gap per note, one more than the notes need, plus the last note's hold
    // and release and 20 ms spare; menu_confirm gives 0.06 × 2 + 0.05 + 0.03 + 0.02 = 0.22 s.
    SampleBuffer sound(gap * static_cast<float>(notes.size()) + held + v.envelope.release + 0.02f);
    float at = 0.f;
    for (const char* name : notes) {
        sound.addNote(at, noteFrequency(noteNumber(name)), held, v);
        at += gap;
    }
    return sound;
}

SampleBuffer footstep(float cutoff, float thump, float length, int grains, std::uint32_t seed)
{
    SampleBuffer sound(length + 0.05f);
    const Envelope hit{0.002f, length * 0.6f, 0.f, 0.02f};
    // The heel's noise dies over 60% of `length`. The grains below start counting at 1, so 1 grain
    // adds nothing, while step_gravel's 5 add four half-gain bursts at 12, 24, 36 and 48 ms, each
    // from its own seed.
    sound.addNoise(0.f, length, hit, cutoff, 1.f, seed);
    // A thump of 0, as for gravel and grass, leaves out the low sine.
    if (thump > 0.f)
        sound.addNote(0.f, thump, 0.03f, voice(Timbre::Sine, 0.002f, 0.05f, 0.f, 0.03f, 0.8f));
    // Loose stones or blades: a few smaller bursts after the heel.
    for (int i = 1; i < grains; ++i)
        sound.addNoise(0.012f * static_cast<float>(i), length * 0.4f, {0.001f, length * 0.3f, 0.f, 0.01f}, cutoff,
                       0.5f, seed + static_cast<std::uint32_t>(i) * 7919u);
    return sound;
}

SampleBuffer bell()
{
    // 4.5 s holds the longest part, the hum's 4 s plus 0.3 s release; these notes do not wrap, so
    // anything longer would be cut.
    SampleBuffer sound(4.5f);
    const Voice strike = voice(Timbre::FmBell, 0.004f, 3.8f, 0.f, 0.4f);
    sound.addNote(0.f, noteFrequency(noteNumber("C3")), 3.8f, strike);
    Voice hum = voice(Timbre::Sine, 0.01f, 4.f, 0.f, 0.3f, 0.6f);
    sound.addNote(0.f, noteFrequency(noteNumber("C2")), 4.f, hum);
    sound.addNote(0.f, noteFrequency(noteNumber("G3")), 2.5f, voice(Timbre::Sine, 0.01f, 2.5f, 0.f, 0.3f, 0.3f));
    return sound;
}

SampleBuffer door()
{
    // 0.6 s covers the closing bump, which starts at 0.32 s and has faded by 0.45 s.
    SampleBuffer sound(0.6f);
    // The latch clicks, the hinge creaks a little, the door bumps shut.
    sound.addNote(0.f, 1800.0, 0.01f, voice(Timbre::Clockwork, 0.001f, 0.03f, 0.f, 0.02f, 0.3f));
    // Two triangles 20 Hz apart beat against each other as the creak.
    sound.addNote(0.02f, 310.0, 0.28f, voice(Timbre::Triangle, 0.02f, 0.2f, 0.3f, 0.08f, 0.5f));
    sound.addNote(0.02f, 330.0, 0.28f, voice(Timbre::Triangle, 0.02f, 0.2f, 0.3f, 0.08f, 0.4f));
    sound.addNoise(0.32f, 0.08f, {0.002f, 0.07f, 0.f, 0.03f}, 400.f, 1.f, 4711u);
    sound.addNote(0.32f, 90.0, 0.08f, voice(Timbre::Sine, 0.003f, 0.1f, 0.f, 0.05f, 0.9f));
    return sound;
}
}

std::vector<MadeSound> makeEffects()
{
    const Voice tick = voice(Timbre::MusicBox, 0.002f, 0.08f, 0.f, 0.03f);
    const Voice chime = voice(Timbre::MusicBox, 0.003f, 0.5f, 0.f, 0.15f);
    const Voice soft = voice(Timbre::SoftSquare, 0.004f, 0.06f, 0.3f, 0.04f, 0.6f);
    const Voice pad = voice(Timbre::Triangle, 0.01f, 0.1f, 0.5f, 0.08f);
    std::vector<MadeSound> effects;
    // Each name becomes a file name, and the vector keeps this order.
    effects.push_back(finish("menu_move", phrase({"E6"}, 0.f, 0.03f, tick)));
    effects.push_back(finish("menu_confirm", phrase({"C6", "G6"}, 0.06f, 0.05f, tick)));
    effects.push_back(finish("menu_refuse", phrase({"D3", "C#3"}, 0.07f, 0.06f, soft)));
    effects.push_back(finish("pause_open", phrase({"G5", "C6", "E6"}, 0.05f, 0.06f, tick)));
    effects.push_back(finish("pause_close", phrase({"E6", "C6", "G5"}, 0.05f, 0.06f, tick)));
    effects.push_back(finish("save_chime", phrase({"C6", "E6", "G6", "C7"}, 0.09f, 0.2f, chime)));
    effects.push_back(finish("delete", phrase({"E4", "C4", "G#3"}, 0.08f, 0.08f, pad)));
    effects.push_back(finish("inventory_open", phrase({"A5", "E6"}, 0.05f, 0.05f, tick)));
    effects.push_back(finish("inventory_close", phrase({"E6", "A5"}, 0.05f, 0.05f, tick)));
    effects.push_back(finish("throw_away", phrase({"G4", "D4", "A3"}, 0.06f, 0.06f, soft)));
    effects.push_back(finish("blip", phrase({"A4"}, 0.f, 0.035f, voice(Timbre::SoftSquare, 0.004f, 0.03f, 0.4f, 0.02f))));
    effects.push_back(finish("choice_move", phrase({"B5"}, 0.f, 0.03f, tick)));
    effects.push_back(finish("choice_choose", phrase({"G5", "D6"}, 0.05f, 0.06f, tick)));
    effects.push_back(finish("item_received", phrase({"C5", "E5", "G5", "C6", "E6"}, 0.08f, 0.25f, chime)));
    effects.push_back(finish("step_wood", footstep(900.f, 140.f, 0.06f, 1, 11u)));
    effects.push_back(finish("step_stone", footstep(1800.f, 220.f, 0.05f, 2, 23u)));
    effects.push_back(finish("step_gravel", footstep(2500.f, 0.f, 0.07f, 5, 37u)));
    effects.push_back(finish("step_grass", footstep(1400.f, 0.f, 0.09f, 3, 53u)));
    effects.push_back(finish("door", door()));
    effects.push_back(finish("bell", bell()));
    return effects;
}
