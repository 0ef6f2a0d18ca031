/*
 * Loads effect and music files through AssetFiles' checked reads and opens, then runs WaveCheck
 * over the bytes before any decoder sees them. readEffect keeps the whole file in memory for
 * decoding; openMusic leaves a CheckedFileStream open for streaming. Both report a WAV that
 * WaveCheck refuses with the sound's path and leave nothing usable behind.
 */
#include "audio/sound_files.hpp"

#include "audio/wave_check.hpp"
#include "base/asset_files.hpp"
#include "base/checked_file_stream.hpp"
#include "base/data_errors.hpp"

#include <SFML/System/Err.hpp>
#include <SFML/System/MemoryInputStream.hpp>

namespace {
// A missing sound is told where it always was, on the audio library's error stream.
void tellIfMissing(const std::string& file, std::uint64_t maxBytes)
{
    if (AssetFiles::check(file, maxBytes) == AssetFiles::Check::Missing)
        sf::err() << "Failed to open sound file \"" << file << "\" (couldn't open stream)" << std::endl;
}
}

bool SoundFiles::readEffect(const std::string& path, std::string& bytes)
{
    const std::string file = AssetFiles::resolve(path);
    if (!AssetFiles::readWhole(file, AssetFiles::maxSoundBytes, bytes)) {
        // readWhole has already reported a refused file, so the second check only tells a missing
        // file from a refused one and writes a line for the missing case.
        tellIfMissing(file, AssetFiles::maxSoundBytes);
        return false;
    }
    sf::MemoryInputStream in;
    in.open(bytes.data(), bytes.size());
    const std::string wrong = WaveCheck::problem(in);
    if (wrong.empty())
        return true;
    DataErrors::report(file, 0, wrong + "; the sound stays silent");
    bytes.clear();
    return false;
}

bool SoundFiles::openMusic(CheckedFileStream& stream, const std::string& path)
{
    const std::string file = AssetFiles::resolve(path);
    if (!stream.open(file, AssetFiles::maxMusicBytes)) {
        tellIfMissing(file, AssetFiles::maxMusicBytes);
        return false;
    }
    // problem leaves the stream at its start, so the music reads it from the first byte.
    const std::string wrong = WaveCheck::problem(stream);
    if (wrong.empty())
        return true;
    DataErrors::report(file, 0, wrong + "; the music stays silent");
    stream.close();
    return false;
}
