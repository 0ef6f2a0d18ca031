// RoomSound::read: a room's sound.txt of any content. Whatever it holds, what
// is kept is a valid track name (or none) and one of the four footstep sounds.
#include "fuzz_support.hpp"

#include "audio/room_sound.hpp"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    std::istringstream file(fuzz::text(data, size));
    RoomSound sound;
    sound.read(file, "sound.txt");
    if (!sound.music.empty() && !RoomSound::isName(sound.music))
        __builtin_trap();   // a name the game would turn into a path
    if (sound.footsteps < SoundEffect::StepWood || sound.footsteps > SoundEffect::StepGrass)
        __builtin_trap();
    return 0;
}
