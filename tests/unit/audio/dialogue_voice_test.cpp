/*
 * Tests DialogueVoice against text revealed one character at a time. blipAt receives each
 * character with its reveal time, and the tests check that blips keep at least blipGap apart while
 * still being frequent at a normal pace. Spaces and punctuation stay silent. strikesBell is called
 * for every prefix length and its true results are counted as strikes. pitchFor and setSpeaker are
 * checked for a stable pitch per speaker, within a range, and differing across the cast.
 */
#include "audio/dialogue_voice.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
// Reveals `text` one character every `step` seconds; the times of the blips.
std::vector<float> blipTimes(const std::string& text, float step)
{
    DialogueVoice voice;
    std::vector<float> times;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Character i appears at i * step; at 0.05 s per character, character 20 arrives at 1.0 s.
        const float now = static_cast<float>(i) * step;
        if (voice.blipAt(text[i], now))
            times.push_back(now);
    }
    return times;
}

TEST(DialogueVoice, BlipsStaySparseAtEveryRevealSpeed)
{
    const std::string text = "Good morning! Have you done your homework, dear? The bell rings soon.";
    struct Case {
        float step;   // seconds per character
        const char* what;
    };
    // The three steps correspond to 20, about 67 and 200 characters a second.
    for (const Case& c : {Case{0.05f, "20 characters a second"}, Case{0.015f, "X held"}, Case{0.005f, "a burst"}}) {
        SCOPED_TRACE(c.what);
        const std::vector<float> times = blipTimes(text, c.step);
        ASSERT_GE(times.size(), 3u);
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_GE(times[i] - times[i - 1] + 1e-4f, DialogueVoice::blipGap);
        // Never more blips than the gap allows over the time the text takes.
        const float duration = static_cast<float>(text.size()) * c.step;
        // Blips at least blipGap apart in d seconds number at most floor(d / blipGap) + 1, the
        // extra one being a blip at the very start.
        EXPECT_LE(times.size(), static_cast<std::size_t>(duration / DialogueVoice::blipGap) + 1);
    }
    // At the normal pace a blip comes at least every few letters, so speech is heard.
    EXPECT_GE(blipTimes(text, 0.05f).size(), text.size() / 3);
}

TEST(DialogueVoice, SpacesAndPunctuationAreSilent)
{
    DialogueVoice voice;
    float now = 0.f;
    // Characters are one second apart, so the gap cannot explain their silence.
    for (char c : std::string(" .,!?'-  ")) {
        EXPECT_FALSE(voice.blipAt(c, now)) << c;
        now += 1.f;
    }
    EXPECT_TRUE(voice.blipAt('a', now));
    // Digits are expected to blip like letters.
    EXPECT_TRUE(voice.blipAt('7', now + 1.f));
}

TEST(DialogueVoice, EachBongRevealedStrikesTheBellOnce)
{
    struct Case {
        const char* text;
        int strikes;
    };
    for (const Case& c : {Case{"BONG! BONG! BONG! The great clock", 3}, Case{"Bong, said nobody.", 0},
                          Case{"BONGO drums", 1}, Case{"OBONG", 0}, Case{"BON", 0}, Case{"", 0}}) {
        // Revealed one character at a time, as the dialogue shows it.
        const std::string text = c.text;
        int strikes = 0;
        // Lengths 1 through size reproduce each reveal step; the empty text runs no step and
        // counts 0.
        for (std::size_t length = 1; length <= text.size(); ++length)
            strikes += DialogueVoice::strikesBell(text, length) ? 1 : 0;
        EXPECT_EQ(strikes, c.strikes) << c.text;
    }
    // A length beyond the text must not strike.
    EXPECT_FALSE(DialogueVoice::strikesBell("BONG", 9)) << "never past the text";
}

TEST(DialogueVoice, EachSpeakerKeepsOneVoiceAndTheSpeakersDiffer)
{
    // The empty name and "NONE" both expect the neutral pitch 1.
    EXPECT_FLOAT_EQ(DialogueVoice::pitchFor(""), 1.f);
    EXPECT_FLOAT_EQ(DialogueVoice::pitchFor("NONE"), 1.f);
    std::set<float> pitches;
    for (const char* speaker : {"anna", "milo", "gardener", "librarian", "pendulator", "player"}) {
        const float pitch = DialogueVoice::pitchFor(speaker);
        EXPECT_FLOAT_EQ(pitch, DialogueVoice::pitchFor(speaker)) << speaker;
        EXPECT_GE(pitch, 0.7f);
        EXPECT_LE(pitch, 1.5f);
        pitches.insert(pitch);
    }
    // Six speakers must yield at least three distinct pitches.
    EXPECT_GE(pitches.size(), 3u) << "the cast should not all share one voice";

    DialogueVoice voice;
    voice.setSpeaker("anna");
    EXPECT_FLOAT_EQ(voice.pitch(), DialogueVoice::pitchFor("anna"));
    voice.setSpeaker("NONE");
    EXPECT_FLOAT_EQ(voice.pitch(), 1.f);
}
}
