#include "synth.hpp"
#include "sound_designs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
TEST(Envelope, RisesDecaysSustainsAndReleasesFromWhereItStood)
{
    const Envelope e{0.01f, 0.1f, 0.5f, 0.2f};
    struct Case {
        float t, held, gain;
    };
    const Case cases[] = {
        {0.f, 1.f, 0.f},        // starts from silence: no click
        {0.005f, 1.f, 0.5f},    // half way up the attack
        {0.01f, 1.f, 1.f},      // top of the attack
        {0.06f, 1.f, 0.75f},    // half way down the decay
        {0.5f, 1.f, 0.5f},      // sustained
        {1.1f, 1.f, 0.25f},     // half way through the release
        {1.2f, 1.f, 0.f},       // silent at the end of the release
        {5.f, 1.f, 0.f},
        {0.105f, 0.005f, 0.25f},    // released during the attack: from 0.5, not from the sustain
        {-0.1f, 1.f, 0.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(e.gain(c.t, c.held), c.gain, 1e-4f) << "t=" << c.t << " held=" << c.held;
    EXPECT_FLOAT_EQ(e.length(1.f), 1.2f);
}

TEST(Tuning, EqualTemperamentFromA440)
{
    EXPECT_DOUBLE_EQ(noteFrequency(69), 440.0);
    EXPECT_NEAR(noteFrequency(60), 261.6256, 1e-3);   // middle C
    for (int note = 21; note < 108; ++note) {
        EXPECT_NEAR(noteFrequency(note + 1) / noteFrequency(note), std::pow(2.0, 1.0 / 12.0), 1e-12);
        EXPECT_NEAR(noteFrequency(note + 12), 2.0 * noteFrequency(note), 1e-9);
    }
    struct Name {
        const char* name;
        int number;
    };
    for (const Name& n : {Name{"A4", 69}, Name{"C4", 60}, Name{"C#5", 73}, Name{"Bb3", 58}, Name{"B3", 59},
                          Name{"C0", 12}, Name{"H4", -1}, Name{"A", -1}, Name{"A44", -1}, Name{"A#", -1},
                          Name{"a4", -1}, Name{"", -1}})
        EXPECT_EQ(noteNumber(n.name), n.number) << n.name;
}

TEST(Tuning, ANoteSoundsAtItsFrequency)
{
    // Upward zero crossings over a held second of each timbre, once the
    // music box's bright partials have died away.
    for (Timbre timbre : {Timbre::Sine, Timbre::Triangle, Timbre::SoftSquare, Timbre::MusicBox}) {
        SampleBuffer buffer(1.5f);
        buffer.addNote(0.f, noteFrequency(noteNumber("A4")), 1.5f, {timbre, {0.005f, 0.1f, 0.8f, 0.f}, 0.5f});
        int crossings = 0;
        const std::size_t start = static_cast<std::size_t>(0.3f * sampleRate);
        for (std::size_t i = start + 1; i <= start + static_cast<std::size_t>(sampleRate); ++i)
            crossings += buffer.samples[i - 1] < 0.f && buffer.samples[i] >= 0.f ? 1 : 0;
        EXPECT_NEAR(crossings, 440, 2) << static_cast<int>(timbre);
    }
}

TEST(Melody, ReadsNotesRestsAndBarsAndNamesTheBadWord)
{
    std::vector<Note> notes;
    std::string error;
    ASSERT_TRUE(parseMelody("E5:1 | r:0.5 C#4:2", notes, error));
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].note, 76);
    EXPECT_EQ(notes[1].note, -1);
    EXPECT_FLOAT_EQ(notes[1].beats, 0.5f);
    EXPECT_EQ(notes[2].note, 61);
    for (const char* bad : {"E5", "E5:", "E5:x", "X5:1", "E5:0", "E5:-1", "E5:1x"}) {
        std::vector<Note> ignored;
        EXPECT_FALSE(parseMelody(std::string("C4:1 ") + bad, ignored, error)) << bad;
        EXPECT_EQ(error, bad);
    }
}

TEST(SampleBuffer, ALoopRingsIntoItsStartAndLoudnessIsSetByRms)
{
    SampleBuffer loop(1.f);
    loop.addNote(0.9f, 440.0, 0.05f, {Timbre::Sine, {0.01f, 0.f, 1.f, 0.2f}, 1.f}, true);
    EXPECT_GT(std::fabs(loop.samples[static_cast<std::size_t>(0.05f * sampleRate)]), 0.f) << "the tail wrapped";
    SampleBuffer cut(1.f);
    cut.addNote(0.9f, 440.0, 0.05f, {Timbre::Sine, {0.01f, 0.f, 1.f, 0.2f}, 1.f}, false);
    EXPECT_EQ(cut.samples[static_cast<std::size_t>(0.05f * sampleRate)], 0.f);

    loop.scaleRmsTo(0.1f);
    EXPECT_NEAR(loop.rms(), 0.1f, 1e-4f);
    const std::vector<std::int16_t> pcm = toPcm({-2.f, -1.f, 0.f, 0.5f, 2.f});
    EXPECT_EQ(pcm, (std::vector<std::int16_t>{-32767, -32767, 0, 16384, 32767}));
}

TEST(SoundDesigns, EveryTrackAndEffectStaysUnderFullScaleAndMatchedInLoudness)
{
    std::vector<MadeSound> tracks;
    std::string error;
    ASSERT_TRUE(makeMusic(tracks, error)) << error;
    ASSERT_GE(tracks.size(), 6u);
    for (const MadeSound& track : tracks) {
        SCOPED_TRACE(track.name);
        EXPECT_LE(track.buffer.peak(), highestPeak);
        EXPECT_NEAR(20 * std::log10(track.buffer.rms() / musicLoudness), 0.0, 1.5);
    }
    for (const MadeSound& effect : makeEffects()) {
        SCOPED_TRACE(effect.name);
        EXPECT_LE(effect.buffer.peak(), highestPeak);
        EXPECT_EQ(effect.buffer.samples.front(), 0.f);
        EXPECT_EQ(effect.buffer.samples.back(), 0.f);
    }
}

float windowDecibels(const std::vector<float>& samples, std::size_t from, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return static_cast<float>(10.0 * std::log10(std::max(sum / static_cast<double>(count), 1e-20)));
}

// The game loops every track: its end must flow into its start with no step
// in the wave, no silence and no fade, or every loop is heard as a hole.
TEST(SoundDesigns, EveryTrackLoopsWithoutAHole)
{
    std::vector<MadeSound> tracks;
    std::string error;
    ASSERT_TRUE(makeMusic(tracks, error)) << error;
    const std::size_t tenth = sampleRate / 10;
    const std::size_t hundredth = sampleRate / 100;
    for (const MadeSound& track : tracks) {
        SCOPED_TRACE(track.name);
        const std::vector<float>& s = track.buffer.samples;
        ASSERT_GT(s.size(), 2 * sampleRate);
        // The seam is no bigger a step than the music makes anywhere else.
        float largestStep = 0.f;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
        // No silence: every 10 ms of the last fifth of a second still sounds.
        const float whole = 20.f * std::log10(track.buffer.rms());
        for (std::size_t end = s.size(); end > s.size() - 20 * hundredth; end -= hundredth)
            EXPECT_GT(windowDecibels(s, end - hundredth, hundredth), whole - 20.f)
                << (s.size() - end) * 1000 / sampleRate << " ms before the end";
        // No fade: the last 100 ms are as loud as the quieter stretches of the tune.
        std::vector<float> levels;
        for (std::size_t from = 0; from + tenth <= s.size(); from += tenth)
            levels.push_back(windowDecibels(s, from, tenth));
        std::sort(levels.begin(), levels.end());
        EXPECT_GE(windowDecibels(s, s.size() - tenth, tenth), levels[levels.size() / 10] - 3.f);
    }
}
}
