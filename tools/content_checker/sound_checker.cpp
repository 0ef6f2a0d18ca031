/*
 * Checks one room's optional sound file line by line and reports each bad line with the column
 * where the problem starts. A missing file is no finding, but a file that exists and cannot be
 * loaded is one error. Each line is split at its first space into a key and a value. The checks
 * then run in a fixed order (key, name form, surface, track), so a line gets at most one error.
 */
#include "sound_checker.hpp"

#include "audio/room_sound.hpp"
#include "name_suggestion.hpp"
#include "source_text.hpp"

void checkRoomSound(const std::string& roomId, FindingReport& report, const ContentIndex& index)
{
    SourceFile file;
    // Existence is tested first so that a room without a sound file stays silent. A load failure
    // after this point means the file is there but unusable.
    if (!fileExists(index.filesDir + "/rooms/" + roomId + "/sound.txt"))
        return;
    if (!file.load(index.filesDir + "/rooms/" + roomId + "/sound.txt")) {
        report.error({file.path, 0, 0, ""}, "the room's sound file cannot be read");
        return;
    }
    // Read once before the loop. Each music line is looked up in this set, and it also supplies
    // the suggestions for a misspelt track.
    const std::set<std::string> tracks = fileNamesEndingWith(index.filesDir + "/music", ".wav");
    for (const TextLine& line : wholeLines(file, 0, file.lines.size())) {
        if (line.text.empty())
            continue;
        // Only the first space splits the line, so "music a b" gives the value "a b", which then
        // goes to RoomSound::isName as it stands.
        const std::size_t space = line.text.find(' ');
        const std::string key = line.text.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.text.substr(space + 1);
        // With no space the value is empty and the column points just past the key: for "music"
        // that is byte 5, which at() reports as column 6.
        const std::size_t valueColumn = space == std::string::npos ? line.text.size() : space + 1;
        // surfaceEffect needs somewhere to write the effect. Only its yes/no answer is used here.
        SoundEffect ignored;
        if (key != "music" && key != "footsteps")
            report.error(line.at(0), "unknown line '" + key + "' (a line is 'music <track>' or 'footsteps <surface>')" +
                                         didYouMean(key, {"music", "footsteps"}));
        else if (!RoomSound::isName(value))
            report.error(line.at(valueColumn), "'" + key + "' needs one name of lower-case letters, digits and '_'");
        else if (key == "footsteps" && !RoomSound::surfaceEffect(value, ignored))
            report.error(line.at(valueColumn), "unknown surface '" + value + "' (wood, stone, gravel or grass)" +
                                                   didYouMean(value, {"wood", "stone", "gravel", "grass"}));
        else if (key == "music" && tracks.count(value) == 0)
            report.error(line.at(valueColumn),
                         "music track '" + value + "' is not in Files/music/" + didYouMean(value, tracks));
    }
}
