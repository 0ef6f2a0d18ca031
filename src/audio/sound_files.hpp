#pragma once
#include <string>

class CheckedFileStream;

// The checked way to the game's sound files (Files/sounds/ and Files/music/).
// Before the audio library sees a byte, the file must be a regular file no
// larger than AssetFiles allows for its kind, and a WAV whose header agrees
// with its length (WaveCheck). A refused file is reported with its path and
// why, and that sound stays silent; a missing one is told on the audio
// library's error stream, as it always was.
class SoundFiles final {
public:
    // The whole file of a sound effect, to be decoded from memory. False with
    // `bytes` empty when it is missing or refused.
    static bool readEffect(const std::string& path, std::string& bytes);
    // Opens a music track to be streamed from `stream`. False, with the
    // stream reading nothing, when it is missing or refused.
    static bool openMusic(CheckedFileStream& stream, const std::string& path);
};
