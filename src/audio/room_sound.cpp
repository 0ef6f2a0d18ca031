/*
 * Turns a room's optional sound.txt into a RoomSound. read splits each line at its first space
 * into a key and a value, checks the value with isName, and maps a footsteps value through the
 * surfaces table with surfaceEffect. forRoom builds the path, opens it through AssetFiles and
 * reads it; an absent or refused file leaves the defaults in place. A malformed line is reported
 * and skipped, so the lines after it still apply.
 */
#include "audio/room_sound.hpp"

#include "base/asset_files.hpp"
#include "base/data_errors.hpp"

#include <fstream>

namespace {
struct Surface {
    const char* name;
    SoundEffect effect;
};
constexpr Surface surfaces[] = {
    {"wood", SoundEffect::StepWood},
    {"stone", SoundEffect::StepStone},
    {"gravel", SoundEffect::StepGravel},
    {"grass", SoundEffect::StepGrass},
};
constexpr std::size_t longestName = 40;
}

bool RoomSound::isName(const std::string& name)
{
    // The limit is checked before the characters are: a name of 41 letters fails here without
    // being walked.
    if (name.empty() || name.size() > longestName)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

bool RoomSound::surfaceEffect(const std::string& surface, SoundEffect& effect)
{
    for (const Surface& known : surfaces)
        if (surface == known.name) {
            effect = known.effect;
            return true;
        }
    return false;
}

bool RoomSound::read(std::istream& in, const std::string& path)
{
    bool clean = true;
    std::string line;
    int number = 0;
    const auto fault = [&](const std::string& message) {
        DataErrors::report(path, number, message);
        clean = false;
    };
    while (readTextLine(in, line)) {
        ++number;
        if (line.empty())
            continue;
        // With no space, npos makes the key the whole line and the value empty, so a bare "music"
        // fails isName and is reported.
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (key != "music" && key != "footsteps") {
            fault("unknown line '" + key + "' (a line is 'music <track>' or 'footsteps <surface>')");
        } else if (!isName(value)) {
            fault("'" + key + "' needs one name of lower-case letters, digits and '_'");
        } else if (key == "music") {
            // A later valid music line overwrites an earlier one, so the last one wins.
            music = value;
        } else if (!surfaceEffect(value, footsteps)) {
            fault("unknown surface '" + value + "' (wood, stone, gravel or grass)");
        }
    }
    return clean;
}

RoomSound RoomSound::forRoom(const std::string& roomId)
{
    RoomSound sound;
    const std::string path = "files/rooms/" + roomId + "/sound.txt";
    std::ifstream in;
    if (AssetFiles::open(in, path))
        sound.read(in, AssetFiles::resolve(path));
    return sound;
}
