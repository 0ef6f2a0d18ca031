/*
 * Tests how RoomSound reads a room's sound text, how it judges names, and which tracks the shipped
 * rooms name. The table test feeds each text to read under the name "room.txt" while capturing
 * std::cerr. It then compares the music, the footstep surface, read's result and a fragment of the
 * report. The rows show that a bad line is reported with its line number without undoing the good
 * lines around it. The last test asks forRoom for each shipped room and checks that its track
 * exists as a WAV under QP_GAME_DIR.
 */
#include "audio/room_sound.hpp"

#include "support/test_environment.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {
// With no footsteps line the surface stays StepWood and the music stays empty, as the empty and
// blank-line rows show.
struct Case {
    const char* text;
    const char* music;
    SoundEffect footsteps;
    bool clean;
    const char* error;   // part of the reported line, "" for none
};

const Case cases[] = {
    {"music school\nfootsteps gravel\n", "school", SoundEffect::StepGravel, true, ""},
    {"footsteps stone\r\nmusic clock_tower2\r\n", "clock_tower2", SoundEffect::StepStone, true, ""},
    {"", "", SoundEffect::StepWood, true, ""},
    {"\nmusic title\n\n", "title", SoundEffect::StepWood, true, ""},
    {"footsteps grass", "", SoundEffect::StepGrass, true, ""},
    {"music School\n", "", SoundEffect::StepWood, false, "room.txt:1: 'music' needs one name"},
    {"music\n", "", SoundEffect::StepWood, false, "room.txt:1: 'music' needs one name"},
    {"music ../title\n", "", SoundEffect::StepWood, false, "room.txt:1: 'music' needs one name"},
    {"music a b\n", "", SoundEffect::StepWood, false, "room.txt:1: 'music' needs one name"},
    {"music school\nsteps wood\n", "school", SoundEffect::StepWood, false, "room.txt:2: unknown line 'steps'"},
    {"footsteps carpet\nmusic school\n", "school", SoundEffect::StepWood, false,
     "room.txt:1: unknown surface 'carpet'"},
    {" music school\n", "", SoundEffect::StepWood, false, "room.txt:1: unknown line ''"},
};

TEST(RoomSound, ReadsMusicAndFootstepsAndReportsEachBadLineWithItsPlace)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        RoomSound sound;
        std::string errors;
        {
            // The capture spans only the read, so `errors` holds nothing but what read wrote to
            // std::cerr.
            CapturedStream captured(std::cerr);
            EXPECT_EQ(sound.read(in, "room.txt"), c.clean);
            errors = captured.text();
        }
        EXPECT_EQ(sound.music, c.music);
        EXPECT_EQ(sound.footsteps, c.footsteps);
        // A clean text must report nothing at all; a failing one need only contain its fragment,
        // such as "room.txt:2:", which fixes the line number.
        if (c.clean)
            EXPECT_EQ(errors, "");
        else
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
}

TEST(RoomSound, NamesAreShortLowerCaseWords)
{
    EXPECT_TRUE(RoomSound::isName("clock_tower"));
    EXPECT_TRUE(RoomSound::isName(std::string(40, 'a')));
    // Forty characters is the longest name taken, and the 41-character string is refused.
    for (const std::string& bad : std::vector<std::string>{"", "Title", "a-b", "a b", "../x", std::string(41, 'a')})
        EXPECT_FALSE(RoomSound::isName(bad)) << bad;
}

TEST(RoomSound, EveryShippedRoomNamesATrackThatIsBuilt)
{
    TempGameDir game;
    for (const char* room :
         {"quorvin_classroom", "quorvin_hallway", "quorvin_library", "quorvin_courtyard", "quorvin_clock_tower"}) {
        SCOPED_TRACE(room);
        CapturedStream captured(std::cerr);
        const RoomSound sound = RoomSound::forRoom(room);
        EXPECT_FALSE(sound.music.empty());
        // The track is looked up under QP_GAME_DIR as Files/music/<music>.wav, so a room naming a
        // track that was never built fails here.
        EXPECT_TRUE(std::ifstream(std::string(QP_GAME_DIR) + "/Files/music/" + sound.music + ".wav").good());
        EXPECT_EQ(captured.text(), "");
    }
}
}
