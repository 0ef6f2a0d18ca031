#include "audio/music_player.hpp"

#include "audio/sound_files.hpp"

#include <algorithm>
#include <utility>

namespace {
constexpr float fadeInSeconds = 1.2f;
constexpr float fadeOutSeconds = 1.0f;
// The old track fades out faster than the new one comes in, so two tracks
// together are never louder than one (the mix's headroom counts one).
static_assert(fadeOutSeconds <= fadeInSeconds, "a fade between two tracks would be louder than one track");
}

MusicPlayer::~MusicPlayer()
{
    for (std::thread& thread : retiring)
        thread.join();
}

void MusicPlayer::retire(Stream& stream)
{
    // The threads let go of earlier tracks finished long ago: a fade lasts a second.
    for (std::thread& thread : retiring)
        thread.join();
    retiring.clear();
    if (stream.music)
        retiring.emplace_back([music = std::move(stream.music), file = std::move(stream.file)]() mutable {
            music.reset();
            file.reset();
        });
    stream = Stream();
}

void MusicPlayer::request(const std::string& track)
{
    if (track == current.track)
        return;
    if (track == fading.track && fading.music) {
        // Turning back before the old tune faded away: it comes back from where it is.
        std::swap(current, fading);
        return;
    }
    retire(fading);
    fading = std::move(current);
    current = Stream();
    current.track = track;
    current.file = std::make_unique<CheckedFileStream>();
    if (!SoundFiles::openMusic(*current.file, "Files/music/" + track + ".wav")) {
        current.file.reset();
        return;
    }
    current.music = std::make_unique<sf::Music>();
    if (!current.music->openFromStream(*current.file)) {
        current.music.reset();
        current.file.reset();
        return;
    }
    current.music->setLoop(true);
    applyVolume(current);
    current.music->play();
}

void MusicPlayer::update(float seconds)
{
    current.gain = std::min(1.f, current.gain + seconds / fadeInSeconds);
    applyVolume(current);
    if (fading.music) {
        fading.gain -= seconds / fadeOutSeconds;
        if (fading.gain <= 0.f)
            retire(fading);
        else
            applyVolume(fading);
    }
}

void MusicPlayer::setLevel(float newLevel)
{
    level = newLevel;
    applyVolume(current);
    applyVolume(fading);
}

void MusicPlayer::applyVolume(Stream& stream)
{
    if (stream.music)
        stream.music->setVolume(level * stream.gain);
}
