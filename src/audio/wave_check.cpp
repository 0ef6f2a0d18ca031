/*
 * Checks a WAV header against the stream's real size without reading any samples. problem reads
 * the 12-byte RIFF header, then walks the chunk headers from byte 12, checks that each chunk fits
 * in the file, decodes the first 16 bytes of the fmt chunk through problemOfFormat, and succeeds
 * at the data chunk only if a format came before it. Every return path first seeks back to 0, so
 * the audio library starts reading from the beginning. Multi-byte fields are read little-endian by
 * le16 and le32.
 */
#include "audio/wave_check.hpp"

#include <cstdint>
#include <cstring>

namespace {
bool readAt(sf::InputStream& in, sf::Int64 at, unsigned char* into, sf::Int64 count)
{
    // A seek that lands elsewhere or a short read both count as failure, so a truncated stream
    // cannot pass.
    return in.seek(at) == at && in.read(into, count) == count;
}

std::uint32_t le32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::uint16_t le16(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// A chunk's name as a report shows it: anything unprintable becomes '?'.
std::string chunkName(const unsigned char* id)
{
    std::string name;
    for (int i = 0; i < 4; ++i)
        name += id[i] >= 0x20 && id[i] < 0x7f ? static_cast<char>(id[i]) : '?';
    return name;
}

std::string text(std::uint64_t value)
{
    return std::to_string(value);
}

std::string problemOfFormat(const unsigned char* format)
{
    const std::uint16_t tag = le16(format);
    const std::uint16_t channels = le16(format + 2);
    const std::uint32_t rate = le32(format + 4);
    const std::uint16_t bits = le16(format + 14);
    // Tag 1 is plain PCM and 0xFFFE is the extensible header; any other coding is refused.
    if (tag != 1 && tag != 0xFFFE)
        return "is a WAV sound in a coding other than PCM (" + text(tag) + ")";
    if (channels == 0 || rate == 0)
        return "is a WAV sound of " + text(channels) + " channels at " + text(rate) + " samples a second";
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "is a WAV sound of " + text(bits) + " bits a sample (8, 16, 24 or 32 are read)";
    return "";
}
}

std::string WaveCheck::problem(sf::InputStream& in)
{
    const sf::Int64 size = in.getSize();
    unsigned char head[12];
    if (size < 12 || !readAt(in, 0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        in.seek(0);
        return "is not a WAV sound (the only kind of sound the game reads)";
    }
    const std::uint64_t fileSize = static_cast<std::uint64_t>(size);
    const std::uint64_t riffSize = le32(head + 4);
    // The sum is taken in 64 bits, so a size field near 4 GB cannot wrap; a RIFF size of 1000
    // needs at least 1008 bytes in the file.
    if (riffSize + 8 > fileSize) {
        in.seek(0);
        return "says it is " + text(riffSize + 8) + " bytes long, but has only " + text(fileSize);
    }
    // The chunks are walked as the audio library walks them (no pad byte after
    // an odd size), up to the data chunk, where its samples begin.
    bool formatSeen = false;
    std::uint64_t at = 12;
    // Up to 65 headers are read: 64 chunks before the samples, plus the data chunk's own.
    for (int chunk = 0; chunk <= maxChunksBeforeData; ++chunk) {
        unsigned char header[8];
        if (at + 8 > fileSize || !readAt(in, static_cast<sf::Int64>(at), header, 8)) {
            in.seek(0);
            return "ends before its samples";
        }
        const std::string name = chunkName(header);
        const std::uint64_t body = at + 8;
        const std::uint64_t bodySize = le32(header + 4);
        // The data chunk is held to this as well before it is accepted, so a data chunk claiming 4
        // GB in a 1 KB file stops here.
        if (body + bodySize > fileSize) {
            in.seek(0);
            return "has a \"" + name + "\" chunk of " + text(bodySize) + " bytes where only " +
                   text(fileSize - body) + " are left";
        }
        if (name == "fmt ") {
            unsigned char format[16];
            if (bodySize < 16 || !readAt(in, static_cast<sf::Int64>(body), format, 16)) {
                in.seek(0);
                return "has a format chunk of " + text(bodySize) + " bytes, too short to say how to play it";
            }
            const std::string wrong = problemOfFormat(format);
            if (!wrong.empty()) {
                in.seek(0);
                return wrong;
            }
            formatSeen = true;
        } else if (name == "data") {
            in.seek(0);
            // A data chunk found before any fmt chunk is refused, because nothing yet says how to
            // play its samples.
            return formatSeen ? "" : "has its samples before the chunk that says how to play them";
        }
        at = body + bodySize;
    }
    in.seek(0);
    return "has more than " + text(maxChunksBeforeData) + " chunks before its samples";
}
