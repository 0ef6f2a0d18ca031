#pragma once
#include <SFML/System/InputStream.hpp>

#include <string>

// Looks through the header of a WAV sound before the audio library decodes
// it: the sizes it claims must fit in the bytes the file really has. A WAV
// whose data chunk claims 4 GB in a file of 1 KB would otherwise have the
// audio library make room for 4 GB of samples. Only WAV is taken (every sound
// and music track of the game is one): any other kind of file, which the
// audio library would hand to a decoder the game cannot check, is refused.
class WaveCheck final {
public:
    // A real WAV has a handful of chunks before its samples; more is refused
    // rather than walked.
    static constexpr int maxChunksBeforeData = 64;

    // What is wrong with the sound in `in` ("" when nothing is), worded to
    // follow the file's path in a report. Reads the chunk headers only (the
    // whole format chunk) and leaves the stream at its start.
    static std::string problem(sf::InputStream& in);
};
