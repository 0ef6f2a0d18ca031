// Makes every sound and music track of the game into <Files>/sounds/ and
// <Files>/music/ as 16-bit mono WAV files. A sound the author put in the
// source Files folder (same folder, same name) is theirs: it is not made.
// Usage: sound_generator <Files folder> [<authors' Files folder>]
#include "sound_designs.hpp"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <filesystem>
#include <iostream>

namespace {
bool write(const std::string& folder, const MadeSound& sound)
{
    const std::string path = folder + "/" + sound.name + ".wav";
    const std::vector<std::int16_t> pcm = toPcm(sound.buffer.samples);
    sf::OutputSoundFile file;
    if (!file.openFromFile(path, sampleRate, 1)) {
        std::cerr << path << ": cannot be written\n";
        return false;
    }
    file.write(pcm.data(), pcm.size());
    return true;
}

bool writeAll(const std::string& folder, const std::string& authors, const std::vector<MadeSound>& sounds)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    bool ok = true;
    for (const MadeSound& sound : sounds)
        if (authors.empty() || !std::filesystem::exists(authors + "/" + sound.name + ".wav", ignored))
            ok = write(folder, sound) && ok;
    return ok;
}
}

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: sound_generator <Files folder> [<authors' Files folder>]\n";
        return 2;
    }
    const std::string files = argv[1];
    const std::string authors = argc == 3 ? argv[2] : "";
    std::vector<MadeSound> tracks;
    std::string error;
    if (!makeMusic(tracks, error)) {
        std::cerr << "sound_generator: " << error << "\n";
        return 1;
    }
    const bool ok = writeAll(files + "/sounds", authors.empty() ? "" : authors + "/sounds", makeEffects()) &&
                    writeAll(files + "/music", authors.empty() ? "" : authors + "/music", tracks);
    return ok ? 0 : 1;
}
