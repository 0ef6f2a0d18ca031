/*
 * Tests EffectVoices::choose, which returns the voice slot a new effect should use out of count
 * voices. A table of fixed voice states checks the order of preference: the voice already playing
 * the same effect, then a free voice, then the busy voice with the least time left. A simulated
 * burst ages the voices tick by tick and feeds two pseudo-random effects each tick. It asserts
 * that no effect ever sounds on two voices and that the bell struck first keeps sounding.
 */
#include "audio/effect_voices.hpp"

#include "sound_designs.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace {
using Voice = EffectVoices::Voice;
// Value-initialized, so sounding is false and secondsLeft is zero.
constexpr Voice silent{};

// Fields are in the order sounding, effect, secondsLeft.
Voice sounding(SoundEffect effect, float secondsLeft)
{
    return {true, effect, secondsLeft};
}

TEST(EffectVoices, AnEffectTakesItsOwnVoiceThenAFreeOneThenTheOneNearestItsEnd)
{
    static_assert(EffectVoices::count == 3, "the cases below are written for three voices");
    struct Case {
        const char* what;
        SoundEffect effect;
        EffectVoices::Voices voices;
        std::size_t chosen;
    };
    // Each case's name states the rule it checks; chosen is the slot index expected.
    const Case cases[] = {
        {"all free: the first", SoundEffect::Blip, {silent, silent, silent}, 0},
        {"a blip while a blip sounds restarts it", SoundEffect::Blip,
         {sounding(SoundEffect::StepWood, 0.05f), sounding(SoundEffect::Blip, 0.06f), silent}, 1},
        {"its own voice even when others are free", SoundEffect::StepStone,
         {silent, silent, sounding(SoundEffect::StepStone, 0.01f)}, 2},
        {"a voice that finished is free, whatever it played", SoundEffect::Door,
         {sounding(SoundEffect::Bell, 3.f), Voice{false, SoundEffect::Door, 0.f}, sounding(SoundEffect::Blip, 0.02f)},
         1},
        {"all busy: the one with least left gives way", SoundEffect::ChoiceMove,
         {sounding(SoundEffect::Bell, 4.f), sounding(SoundEffect::StepWood, 0.02f), sounding(SoundEffect::Blip, 0.05f)},
         1},
        {"the bell rings on past clicks", SoundEffect::MenuMove,
         {sounding(SoundEffect::Blip, 0.07f), sounding(SoundEffect::ChoiceMove, 0.03f), sounding(SoundEffect::Bell, 1.f)},
         1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectVoices::choose(c.effect, c.voices), c.chosen) << c.what;
}

// A burst of play calls far denser than any scene makes (a mixer that runs late
// starts all of them at the same sample): no effect ever sounds on two voices,
// so no copies add up in phase, and the great bell struck first rings on
// through all the short sounds.
TEST(EffectVoices, ABurstOfSoundsNeverDoublesOneAndKeepsTheBellRinging)
{
    // An effect's length is its sample count over sampleRate; for example, 22050 samples at 44100
    // give 0.5 s.
    const std::vector<MadeSound> effects = makeEffects();
    std::map<std::string, float> seconds;
    for (const MadeSound& made : effects)
        seconds[made.name] = static_cast<float>(made.buffer.samples.size()) / sampleRate;

    EffectVoices::Voices voices{};
    const auto play = [&](SoundEffect effect) {
        const std::size_t chosen = EffectVoices::choose(effect, voices);
        ASSERT_LT(chosen, EffectVoices::count);
        // The chosen slot restarts with the effect's full length, looked up by its file name.
        voices[chosen] = sounding(effect, seconds.at(soundFileName(effect)));
    };
    // The bell goes first, so every later choice must work around it.
    play(SoundEffect::Bell);
    std::uint32_t seed = 12345u;
    const float step = 0.01f;
    for (int tick = 0; tick < 300; ++tick) {
        for (Voice& voice : voices) {
            // Each tick subtracts 0.01 s; once secondsLeft reaches zero the voice stops, and the
            // && keeps a stopped voice stopped.
            voice.secondsLeft -= step;
            voice.sounding = voice.sounding && voice.secondsLeft > 0.f;
        }
        // Two effects every tick, blips and steps most often, never the bell again.
        for (int call = 0; call < 2; ++call) {
            // A fixed seed makes the linear congruential sequence, and therefore the whole burst,
            // the same on every run.
            seed = seed * 1664525u + 1013904223u;
            // Only the high bits are used, because the low bits of a power-of-two-modulus
            // generator repeat with short periods.
            const std::size_t pick = seed >> 16;
            const SoundEffect effect = pick % 3 == 0   ? SoundEffect::Blip
                                       : pick % 3 == 1 ? SoundEffect::StepGravel
                                                       : static_cast<SoundEffect>(pick % (soundEffectCount - 1));
            play(effect);
        }
        // Only sounding voices are counted; a stopped voice's leftover effect adds 0.
        std::map<SoundEffect, int> copies;
        for (const Voice& voice : voices)
            copies[voice.effect] += voice.sounding ? 1 : 0;
        for (const auto& [effect, count] : copies)
            ASSERT_LE(count, 1) << soundFileName(effect) << " sounds twice at " << tick * step << " s";
        // operator[] yields 0 for an absent bell, so a bell that was cut fails this check.
        ASSERT_EQ(copies[SoundEffect::Bell], 1) << "the bell was cut at " << tick * step << " s";
    }
}
}
