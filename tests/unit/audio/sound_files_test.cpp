/*
 * Tests the WAV header check that SoundFiles applies to effects and music alike, and the
 * CheckedFileStream that music plays from. The helpers build WAV bytes by hand. A chunk's size
 * field and the RIFF size can be set to a false value to make a file lie about itself. The table
 * test writes each case into both Files/sounds and Files/music and calls readEffect or openMusic.
 * It then checks either that the bytes come through unchanged or that the report starts with the
 * path and names the reason.
 */
#include "audio/sound_files.hpp"

#include "audio/wave_check.hpp"
#include "base/checked_file_stream.hpp"
#include "support/test_environment.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Least significant byte first; 22050 = 0x5622 gives the bytes 0x22, 0x56, 0x00, 0x00.
std::string le32(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string le16(std::uint16_t value)
{
    // The first two bytes of le32 are the low half, which holds the whole of any 16-bit value.
    return le32(value).substr(0, 2);
}

// A chunk of a WAV file whose header claims `claimed` bytes (its body's own size unless told).
std::string chunk(const std::string& id, const std::string& body, std::int64_t claimed = -1)
{
    // A claimed size of -1 means the true body size; the cast keeps a large claim such as
    // 0xFFFFFFF0 as 4294967280 in the header.
    return id + le32(static_cast<std::uint32_t>(claimed < 0 ? static_cast<std::int64_t>(body.size()) : claimed)) + body;
}

std::string format(std::uint16_t tag = 1, std::uint16_t channels = 1, std::uint32_t rate = 22050,
                   std::uint16_t bits = 16)
{
    // Integer division: 12 bits gives a block align of 1, yet the header still says 12 bits, which
    // the check refuses.
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * (bits / 8));
    // A 16-byte body, so the default chunk is 24 bytes; the byte rate is the rate times the block
    // align, 22050 × 2 = 44100 for the defaults.
    return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * blockAlign) + le16(blockAlign) + le16(bits));
}

// An 8-byte body, making a 16-byte data chunk that the cases reuse as their samples.
const std::string samples = chunk("data", std::string("\x01\x00\xff\x7f\x00\x80\x10\x00", 8));

// The RIFF header around the chunks; its size says the truth unless told.
std::string wave(const std::string& chunks, std::int64_t riffSize = -1)
{
    // The RIFF size counts "WAVE" plus the chunks: format() + samples gives 4 + 24 + 16 = 44. A
    // false size of 1000 is reported as 1000 + 8 = 1008 bytes, because the RIFF id and size field
    // are added to it.
    return "RIFF" + le32(static_cast<std::uint32_t>(riffSize < 0 ? static_cast<std::int64_t>(chunks.size()) + 4 : riffSize)) +
           "WAVE" + chunks;
}

// Builds exact runs of junk chunks to probe the chunk limit.
std::string repeat(const std::string& part, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += part;
    return all;
}

struct Case {
    const char* name;
    std::string bytes;
    const char* refusal;   // nullptr: the sound is taken; else a part of the report
};

// A sound effect and a music track go through the same header check: what it
// takes is handed over byte for byte, what it refuses is reported with the
// file's path and why, and the audio library never sees it.
TEST(SoundFiles, OnlyAWavWhoseSizesFitItsFileIsHandedToTheAudioLibrary)
{
    // An 8-byte chunk with an empty body, used only to count chunks before the samples.
    const std::string junk = chunk("junk", "");
    // The format chunk plus maxChunksBeforeData - 1 junk chunks make exactly the limit and are
    // taken; one more junk chunk is refused. In the 4 GB row, "only 16 are left" counts the bytes
    // after the data chunk's header, and the 17-byte row is one over.
    const Case cases[] = {
        {"a plain sound", wave(format() + samples), nullptr},
        {"a list chunk before the samples", wave(format() + chunk("LIST", "INFOabcdef") + samples), nullptr},
        {"a stereo 8-bit sound", wave(format(1, 2, 44100, 8) + samples), nullptr},
        {"the most chunks taken before the samples",
         wave(format() + repeat(junk, WaveCheck::maxChunksBeforeData - 1) + samples), nullptr},
        {"a data chunk that claims 4 GB", wave(format() + chunk("data", std::string(16, '\0'), 0xFFFFFFF0u)),
         "\"data\" chunk of 4294967280 bytes where only 16 are left"},
        {"a data chunk one byte longer than the file",
         wave(format() + chunk("data", std::string(16, '\0'), 17)), "\"data\" chunk of 17 bytes"},
        {"a RIFF size beyond the file", wave(format() + samples, 1000), "says it is 1008 bytes long"},
        {"a chunk before the samples that claims more than the file",
         wave(format() + chunk("LIST", "INFO", 1 << 20) + samples), "\"LIST\" chunk of 1048576 bytes"},
        {"samples before their format", wave(samples + format()), "samples before the chunk"},
        {"no samples at all", wave(format()), "ends before its samples"},
        {"only the RIFF header", wave(""), "ends before its samples"},
        {"a format chunk too short", wave(chunk("fmt ", std::string(8, '\1')) + samples), "format chunk of 8 bytes"},
        {"12 bits a sample", wave(format(1, 1, 22050, 12) + samples), "12 bits a sample"},
        {"no channels", wave(format(1, 0) + samples), "0 channels"},
        {"a compressed coding", wave(format(2) + samples), "other than PCM (2)"},
        {"too many chunks before the samples",
         wave(format() + repeat(junk, WaveCheck::maxChunksBeforeData) + samples), "more than 64 chunks"},
        {"an Ogg file", "OggS" + std::string(60, '\0'), "is not a WAV sound"},
        {"a FLAC file", "fLaC" + std::string(60, '\0'), "is not a WAV sound"},
        {"a file shorter than a header", "RIFF", "is not a WAV sound"},
        {"an empty file", "", "is not a WAV sound"},
    };
    TempGameDir dir(false);
    for (const Case& c : cases) {
        // Both folders get every case because the two readers share one check yet report and hand
        // over differently.
        for (const char* folder : {"Files/sounds/", "Files/music/"}) {
            const std::string path = std::string(folder) + "odd.wav";
            dir.writeFile(path, c.bytes);
            const bool effect = std::string(folder) == "Files/sounds/";
            CapturedStream errors(std::cerr);
            // Seeded with text so that a refusal must empty it and a success must replace it.
            std::string bytes = "left over";
            CheckedFileStream stream;
            const bool taken = effect ? SoundFiles::readEffect(path, bytes) : SoundFiles::openMusic(stream, path);
            if (c.refusal == nullptr) {
                EXPECT_TRUE(taken) << c.name << " in " << folder << ": " << errors.text();
                EXPECT_EQ(errors.text(), "") << c.name;
                if (effect) {
                    EXPECT_EQ(bytes, c.bytes) << c.name;
                } else {
                    EXPECT_EQ(stream.getSize(), static_cast<sf::Int64>(c.bytes.size())) << c.name;
                    // After the header is read, the stream must be back at offset 0, or the audio
                    // library would start decoding past the RIFF header.
                    EXPECT_EQ(stream.tell(), 0) << c.name << ": the stream is left at its start";
                    std::string read(c.bytes.size(), '\0');
                    EXPECT_EQ(stream.read(&read[0], static_cast<sf::Int64>(read.size())),
                              static_cast<sf::Int64>(c.bytes.size())) << c.name;
                    EXPECT_EQ(read, c.bytes) << c.name;
                }
            } else {
                EXPECT_FALSE(taken) << c.name << " in " << folder;
                if (effect)
                    EXPECT_EQ(bytes, "") << c.name;
                else
                    EXPECT_FALSE(stream.isOpen()) << c.name;
                const std::string report = errors.text();
                // The report must begin with the path itself, followed by ": ".
                EXPECT_EQ(report.rfind(path + ": ", 0), 0u) << c.name << ": " << report;
                EXPECT_NE(report.find(c.refusal), std::string::npos) << c.name << ": " << report;
                // Each reader ends its report with its own note, so the folder decides which text
                // is expected.
                EXPECT_NE(report.find(effect ? "the sound stays silent" : "the music stays silent"),
                          std::string::npos) << c.name << ": " << report;
            }
        }
    }
}

// Every effect and track the game ships passes the check, so the check takes
// nothing away from the game's own sounds.
TEST(SoundFiles, EverySoundOfTheGameIsTaken)
{
    for (const char* folder : {"/Files/sounds", "/Files/music"}) {
        int files = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(std::string(QP_GAME_DIR) + folder)) {
            if (entry.path().extension() != ".wav")
                continue;
            ++files;
            CapturedStream errors(std::cerr);
            std::string bytes;
            CheckedFileStream stream;
            EXPECT_TRUE(SoundFiles::readEffect(entry.path().string(), bytes)) << entry.path() << errors.text();
            // The effect's bytes are the whole file, not only its samples.
            EXPECT_EQ(bytes.size(), entry.file_size()) << entry.path();
            EXPECT_TRUE(SoundFiles::openMusic(stream, entry.path().string())) << entry.path() << errors.text();
            EXPECT_EQ(errors.text(), "") << entry.path();
        }
        // More than five files per folder keeps an empty or wrong folder from passing with no
        // checks at all.
        EXPECT_GT(files, 5) << folder;
    }
}

// A missing sound is told on the audio library's error stream as before, not
// as a fault of a file; the game simply has no such sound.
TEST(SoundFiles, AMissingSoundIsNoFileFault)
{
    TempGameDir dir(false);
    CapturedStream errors(std::cerr);
    std::string bytes = "left over";
    CheckedFileStream stream;
    EXPECT_FALSE(SoundFiles::readEffect("Files/sounds/none.wav", bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(SoundFiles::openMusic(stream, "Files/music/none.wav"));
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(errors.text(), "");
}

// The stream a track plays from reads the file as it was when opened: it
// seeks only within it and never reads beyond it, even once the file grows.
TEST(CheckedFileStream, ReadsWithinTheLengthTheFileHadWhenOpened)
{
    TempGameDir dir(false);
    dir.writeFile("Files/music/ten.bin", "0123456789");
    CheckedFileStream stream;
    // A stream that was never opened answers a read with -1.
    EXPECT_EQ(stream.read(nullptr, 1), -1) << "not open yet";
    ASSERT_TRUE(stream.open("Files/music/ten.bin", 100));
    {
        // Appending after open must not change what the stream sees, since the length was fixed at
        // 10 when it opened.
        std::ofstream grow("Files/music/ten.bin", std::ios::app | std::ios::binary);
        grow << "more bytes written after it was opened";
    }
    EXPECT_EQ(stream.getSize(), 10);
    char bytes[64] = {};
    EXPECT_EQ(stream.read(bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "0123");
    EXPECT_EQ(stream.tell(), 4);
    // Only the 6 bytes left are returned; the next read gives 0 at the end, not -1.
    EXPECT_EQ(stream.read(bytes, 64), 6);
    EXPECT_EQ(std::string(bytes, 6), "456789");
    EXPECT_EQ(stream.read(bytes, 64), 0) << "at its end";
    // Offsets past the fixed length or below zero are refused with -1 and do not move the
    // position.
    EXPECT_EQ(stream.seek(11), -1);
    EXPECT_EQ(stream.seek(-1), -1);
    EXPECT_EQ(stream.seek(7), 7);
    EXPECT_EQ(stream.read(bytes, 2), 2);
    EXPECT_EQ(std::string(bytes, 2), "78");

    CapturedStream errors(std::cerr);
    // The file is now 48 bytes, so opening with a 5-byte limit fails. The failed open also closes
    // the stream that was open before, so reads return -1 again.
    EXPECT_FALSE(stream.open("Files/music/ten.bin", 5)) << "larger than its reader accepts once it grew";
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(stream.read(bytes, 1), -1);
    EXPECT_NE(errors.text().find("Files/music/ten.bin: is larger than the 5 bytes"), std::string::npos)
        << errors.text();
}
}
