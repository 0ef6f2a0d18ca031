#pragma once
#include "base/checked_file_stream.hpp"

#include <SFML/Audio/Music.hpp>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Plays one looping music track at a time from Files/music/<track>.wav,
// streamed on SFML's own thread. A new track fades in while the old one fades
// out; asking for the track that already plays changes nothing, so walking
// back into a room never restarts its tune. Only made when a device exists.
class MusicPlayer final {
public:
    MusicPlayer() = default;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;
    // Waits for the tracks being let go (see retire).
    ~MusicPlayer();

    // Fades over to `track`. A track that cannot be opened is reported once
    // (a refused file with its path, through SoundFiles) and leaves the music
    // silent until the next request.
    void request(const std::string& track);
    // Moves the fades on by `seconds`; sets volumes only, never waits.
    void update(float seconds);
    // The loudness of music at full fade, 0 to 100.
    void setLevel(float level);

    const std::string& track() const { return current.track; }

private:
    // The music streams from its checked file: the file goes after the music.
    struct Stream {
        std::unique_ptr<CheckedFileStream> file;
        std::unique_ptr<sf::Music> music;
        std::string track;
        float gain = 0.f;
    };
    void applyVolume(Stream& stream);
    // Stopping a stream waits for SFML's streaming thread to notice; a faded
    // track is therefore let go on a thread of its own, never in a frame.
    void retire(Stream& stream);

    Stream current;
    Stream fading;
    float level = 100.f;
    std::vector<std::thread> retiring;
};
