#include "audio/mix_levels.hpp"

#include "sound_designs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {
float decibels(float gain)
{
    return 20.f * std::log10(gain);
}

// An effect's loudness is that of its body, the first 80 ms, as the generator
// measures it: a long ring-out does not make a click seem quiet.
float bodyRms(const SampleBuffer& sound)
{
    SampleBuffer body(0.f);
    const std::size_t count = std::min(sound.samples.size(), static_cast<std::size_t>(0.08f * sampleRate));
    body.samples.assign(sound.samples.begin(), sound.samples.begin() + static_cast<long>(count));
    return body.rms();
}

// The balance a player hears: every generated track, footstep and blip at the
// level the game plays it, in dB against the music's mean loudness. The music
// must be clearly present, and the sounds that come all the time (steps and
// blips) sit with it, a little under it, never far above nor lost below.
TEST(MixLevels, StepsAndBlipsSitWithinSixDecibelsUnderTheMusic)
{
    std::vector<MadeSound> tracks;
    std::string error;
    ASSERT_TRUE(makeMusic(tracks, error)) << error;
    const std::vector<MadeSound> effects = makeEffects();

    float musicPower = 0.f;
    for (const MadeSound& track : tracks)
        musicPower += track.buffer.rms() * track.buffer.rms();
    const float music = decibels(std::sqrt(musicPower / static_cast<float>(tracks.size())) * MixLevels::music);
    EXPECT_GT(music, -30.f) << "the music is clearly heard";

    struct Goal {
        const char* prefix;   // the files it holds for
        float lowest, highest;   // dB against the music
    };
    const Goal goals[] = {
        {"step_", -6.f, 0.f},
        {"blip", -6.f, 0.f},
    };
    std::ostringstream table;
    table << std::fixed << std::setprecision(1) << "music " << music << " dBFS\n";
    int checked = 0;
    for (const Goal& goal : goals)
        for (const MadeSound& effect : effects) {
            if (effect.name.rfind(goal.prefix, 0) != 0)
                continue;
            const float relative = decibels(bodyRms(effect.buffer) * MixLevels::effects) - music;
            table << effect.name << " " << relative << " dB\n";
            EXPECT_GE(relative, goal.lowest) << effect.name;
            EXPECT_LE(relative, goal.highest) << effect.name;
            ++checked;
        }
    for (const MadeSound& track : tracks) {
        const float relative = decibels(track.buffer.rms() * MixLevels::music) - music;
        table << track.name << " " << relative << " dB\n";
        EXPECT_NEAR(relative, 0.f, 1.5f) << track.name;
    }
    EXPECT_EQ(checked, 5) << "four footsteps and the blip";
    std::cout << table.str();
}
}
