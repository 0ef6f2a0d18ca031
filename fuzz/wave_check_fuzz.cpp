// WaveCheck::problem: the header of a sound effect or music track of any
// content, looked at before the audio library decodes it.
//
// What it proves: the check ends on any input, reading each chunk header once,
// and leaves the stream at its start. A WAV it takes is one the audio library
// walks safely: RIFF and WAVE in place, the format chunk (at least 16 bytes)
// before the samples, and every chunk up to and including the data chunk
// inside the bytes present, so no size the file claims is ever believed past
// its end.
#include "fuzz_support.hpp"

#include "audio/wave_check.hpp"

#include <SFML/System/MemoryInputStream.hpp>

#include <cstring>

namespace {
std::uint64_t le32(const std::uint8_t* bytes)
{
    return std::uint64_t(bytes[0]) | std::uint64_t(bytes[1]) << 8 | std::uint64_t(bytes[2]) << 16 |
           std::uint64_t(bytes[3]) << 24;
}

// The audio library's own walk of the chunks, on the bytes themselves: true
// when it reaches the samples through a format chunk, inside the file.
bool walksInside(const std::uint8_t* data, std::size_t size)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0 ||
        le32(data + 4) + 8 > size)
        return false;
    bool format = false;
    for (std::uint64_t at = 12; at + 8 <= size;) {
        const std::uint64_t length = le32(data + at + 4);
        if (at + 8 + length > size)
            return false;
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            if (length < 16)
                return false;
            format = true;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            return format;
        }
        at += 8 + length;
    }
    return false;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    sf::MemoryInputStream in;
    in.open(data, size);
    const std::string problem = WaveCheck::problem(in);
    if (size > 0 && in.tell() != 0)
        __builtin_trap();   // the audio library would start reading in the middle
    if (problem.empty() && !walksInside(data, size))
        __builtin_trap();   // a size past the end of the file was believed
    return 0;
}
