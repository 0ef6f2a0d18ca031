#pragma once
#include "audio/sound_effect.hpp"

#include <istream>
#include <string>

// What a room sounds like, from the optional file "sound.txt" in its folder:
//
//     music school
//     footsteps wood
//
// `music` names a track Files/music/<track>.wav (lower-case letters, digits and
// underscores); `footsteps` is one of wood, stone, gravel, grass. Both lines
// are optional; a room without the file keeps the music that plays and walks on wood.
class RoomSound final {
public:
    std::string music;   // empty: the music playing goes on
    SoundEffect footsteps = SoundEffect::StepWood;

    // Reads the file's lines; each malformed line is reported with its path and
    // line (DataErrors) and skipped. False when any line was malformed.
    bool read(std::istream& in, const std::string& path);

    // The sound of room `roomId` (its folder's sound.txt, when there is one).
    static RoomSound forRoom(const std::string& roomId);

    // A track or surface name: 1 to 40 of a-z, 0-9 and '_'.
    static bool isName(const std::string& name);
    // The footstep effect of a surface name; false for an unknown surface.
    static bool surfaceEffect(const std::string& surface, SoundEffect& effect);
};
