// Resident memory over many room changes with music: a headless Game walks
// through the rooms' passages again and again (each change builds a new
// walking scene, reads its sound.txt and fades the music over), with the
// sound board playing into OpenAL Soft's null device. Memory must stay flat:
// after a warm-up of 50 changes, 500 more may add at most 2 MB.
// Run in the game folder under a display: sound_memory [--changes=N]
// Prints the figures; exits 1 when memory grew or no device could be opened.
#include "audio/sound_board.hpp"
#include "core/game.hpp"
#include "scene/shared_resources.hpp"
#include "state/item_database.hpp"
#include "support/program_options.hpp"
#include "world/walking_scene.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

long residentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Rooms in an order where most changes also change the track.
const char* const rooms[] = {"quorvin_classroom", "quorvin_library", "quorvin_courtyard", "quorvin_clock_tower",
                             "quorvin_hallway"};

void changeRooms(Game& game, long count, long& done)
{
    for (long i = 0; i < count; ++i, ++done) {
        game.removeTop = true;
        game.pendingScene = std::make_unique<WalkingScene>(rooms[done % 5]);
        SoundBoard::play(SoundEffect::Door);
        // A few frames in each room: the fades move on, the music streams.
        for (int frame = 0; frame < 3; ++frame)
            game.frame({}, 0.016f);
    }
}
}

int main(int argc, char** argv)
{
    const long changes = option(argc, argv, "changes", 500);
    setenv("ALSOFT_DRIVERS", "null", 1);
    SoundBoard::start();
    if (!SoundBoard::active()) {
        std::cerr << "sound_memory: OpenAL's null device did not open\n";
        return 1;
    }
    loadSharedResources();
    loadItemDatabase();
    long done = 0;
    bool failed = false;
    {
        Game game{Game::Headless{}};
        game.start(std::make_unique<WalkingScene>(rooms[0]));
        changeRooms(game, 50, done);
        const long before = residentKilobytes();
        changeRooms(game, changes, done);
        const long after = residentKilobytes();
        std::printf("resident memory: %ld kB after 50 room changes, %ld kB after %ld more (%+ld kB)\n", before, after,
                    changes, after - before);
        // AddressSanitizer keeps freed memory in quarantine: there only its own findings count.
        if (after - before > 2048 && !sanitized) {
            std::printf("sound_memory: memory grew by more than 2 MB\n");
            failed = true;
        }
    }
    SoundBoard::stop();
    freeItemTables(itemTypes, items);
    return failed ? 1 : 0;
}
