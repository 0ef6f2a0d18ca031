/*
 * Keeps the game's whole sound state in file-scope globals behind SoundBoard's static calls. start
 * probes for a device once and, only when one opens, builds an Output holding the decoded effect
 * buffers, a fixed set of sf::Sound voices and the MusicPlayer. Every other call checks for that
 * Output and for the test listeners, so with neither, no file is read and nothing plays. Effects
 * go out through emit, which asks EffectVoices which voice to take; music goes out through
 * requestMusic. update must run each frame to move the fades on by the time measured on the
 * Output's clock.
 */
#include "audio/sound_board.hpp"

#include "audio/audio_device_probe.hpp"
#include "audio/dialogue_voice.hpp"
#include "audio/effect_voices.hpp"
#include "audio/mix_levels.hpp"
#include "audio/music_player.hpp"
#include "audio/room_sound.hpp"
#include "audio/sound_files.hpp"

#include <SFML/Audio/Listener.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Clock.hpp>
#include <array>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

namespace {
// Everything that exists only with a device.
struct Output {
    std::array<sf::SoundBuffer, soundEffectCount> buffers;
    std::array<sf::Sound, EffectVoices::count> voices;
    // The effect each voice was last given; choose compares it only for voices still sounding, so
    // an entry left behind after a voice ends does no harm.
    std::array<SoundEffect, EffectVoices::count> playing{};
    MusicPlayer music;
    sf::Clock clock;
    float lastUpdate = 0.f;

    Output()
    {
        // Each voice plays at the effects gain, 0.21 giving an SFML volume of 21, the level
        // MixLevels' headroom sum counts on.
        for (sf::Sound& voice : voices)
            voice.setVolume(100.f * MixLevels::effects);
    }

    EffectVoices::Voices now() const
    {
        EffectVoices::Voices state;
        for (std::size_t i = 0; i < EffectVoices::count; ++i) {
            const sf::Sound& voice = voices[i];
            // A voice counts as sounding only while it plays and has a buffer; any other voice is
            // free for choose's second pass.
            state[i].sounding = voice.getStatus() == sf::Sound::Playing && voice.getBuffer();
            state[i].effect = playing[i];
            // Time left is divided by pitch: a 2-second buffer played 1 second in at pitch 2 has
            // 0.5 seconds left, the figure choose compares when every voice sounds.
            if (state[i].sounding)
                state[i].secondsLeft =
                    (voice.getBuffer()->getDuration() - voice.getPlayingOffset()).asSeconds() / voice.getPitch();
        }
        return state;
    }

    void play(SoundEffect effect, float pitch)
    {
        const sf::SoundBuffer& buffer = buffers[static_cast<std::size_t>(effect)];
        // An effect whose file was missing or refused has an empty buffer, so it plays nothing and
        // takes no voice from a sound that is playing.
        if (buffer.getSampleCount() == 0)
            return;
        const std::size_t chosen = EffectVoices::choose(effect, now());
        playing[chosen] = effect;
        sf::Sound& voice = voices[chosen];
        voice.stop();
        voice.setBuffer(buffer);
        voice.setPitch(pitch);
        voice.play();
    }
};

// The output's one owner. Unless stop() ran, the output is left to the system
// at exit: SFML's own device may be gone by then.
struct OutputOwner {
    std::unique_ptr<Output> output;
    ~OutputOwner() { static_cast<void>(output.release()); }
};
OutputOwner owner;
std::unique_ptr<Output>& output = owner.output;
bool started = false;
bool silenced = false;
SoundEffect footsteps = SoundEffect::StepWood;
DialogueVoice voice;
sf::Clock speechClock;
SoundBoard::SpeechClock speechSeconds;
bool finaleStarted = false;
SoundBoard::Listener listener;
SoundBoard::MusicListener musicListener;

// Every effect goes out here: to whoever listens, and to the device if there is one.
void emit(SoundEffect effect, float pitch)
{
    if (listener)
        listener(effect);
    if (output)
        output->play(effect, pitch);
}

// Every music request goes out here, to whoever listens and to the device's player.
void requestMusic(const std::string& track)
{
    if (musicListener)
        musicListener(track);
    if (output)
        output->music.request(track);
}
}

void SoundBoard::start()
{
    if (started)
        return;
    started = true;
    if (!AudioDeviceProbe::defaultDeviceOpens()) {
        std::cerr << "No sound device could be opened: the game plays without sound." << std::endl;
        return;
    }
    output = std::make_unique<Output>();
    // Each effect is read through the checked layer and decoded from memory;
    // one that is refused stays silent and the others play.
    std::string bytes;
    for (std::size_t i = 0; i < soundEffectCount; ++i) {
        const std::string path = std::string("Files/sounds/") + soundFileName(static_cast<SoundEffect>(i)) + ".wav";
        if (SoundFiles::readEffect(path, bytes))
            output->buffers[i].loadFromMemory(bytes.data(), bytes.size());
    }
    output->music.setLevel(100.f * MixLevels::music);
    sf::Listener::setGlobalVolume(silenced ? 0.f : 100.f);
}

bool SoundBoard::active()
{
    return output != nullptr;
}

void SoundBoard::play(SoundEffect effect)
{
    emit(effect, 1.f);
}

void SoundBoard::playMusic(const std::string& track)
{
    finaleStarted = false;
    requestMusic(track);
}

void SoundBoard::enterRoom(const std::string& roomId)
{
    // With no device and no listener, nobody would hear the result, so the room's file is not even
    // opened.
    if (!output && !listener && !musicListener)
        return;
    const RoomSound sound = RoomSound::forRoom(roomId);
    footsteps = sound.footsteps;
    // Once the bell has started the finale, rooms stop changing the music until playMusic clears
    // the flag.
    if (!sound.music.empty() && !finaleStarted)
        requestMusic(sound.music);
}

void SoundBoard::footstep()
{
    emit(footsteps, 1.f);
}

bool SoundBoard::footLands(float before, float after, float columnTime)
{
    // With columnTime 0.1, going from 0.08 to 0.12 moves from column 0 to 1, odd, so a foot lands;
    // 0.18 to 0.22 moves from 1 to 2, even, so none does.
    const long columnBefore = static_cast<long>(std::floor(before / columnTime));
    const long columnAfter = static_cast<long>(std::floor(after / columnTime));
    return columnAfter != columnBefore && columnAfter % 2 == 1;
}

void SoundBoard::walked(float before, float after, float columnTime)
{
    if ((output || listener) && footLands(before, after, columnTime))
        footstep();
}

void SoundBoard::setSpeaker(const std::string& portrait)
{
    voice.setSpeaker(portrait);
}

void SoundBoard::revealed(const std::string& shown, std::size_t from)
{
    if (!output && !listener && !musicListener)
        return;
    const float now = speechSeconds ? speechSeconds() : speechClock.getElapsedTime().asSeconds();
    bool blip = false;
    // blipAt is called before the || so every revealed character reaches the voice, even after a
    // blip is already due; at most one blip goes out per call.
    for (std::size_t i = from; i < shown.size(); ++i) {
        blip = voice.blipAt(shown[i], now) || blip;
        // The bell is tested on the text shown up to and including character i, so it strikes at
        // the character that completes it.
        if (DialogueVoice::strikesBell(shown, i + 1)) {
            emit(SoundEffect::Bell, 1.f);
            requestMusic("finale");
            finaleStarted = true;
        }
    }
    if (blip)
        emit(SoundEffect::Blip, voice.pitch());
}

void SoundBoard::update()
{
    if (!output)
        return;
    const float now = output->clock.getElapsedTime().asSeconds();
    // The time since the last update, about 0.016 seconds at 60 frames a second; the first call
    // measures from when the Output was made.
    output->music.update(now - output->lastUpdate);
    output->lastUpdate = now;
}

void SoundBoard::toggleMute()
{
    silenced = !silenced;
    // Without a device only the flag changes; start applies it if a device is found later.
    if (output)
        sf::Listener::setGlobalVolume(silenced ? 0.f : 100.f);
}

bool SoundBoard::muted()
{
    return silenced;
}

void SoundBoard::setListener(Listener newListener)
{
    listener = std::move(newListener);
}

void SoundBoard::setMusicListener(MusicListener newListener)
{
    musicListener = std::move(newListener);
}

void SoundBoard::setSpeechClock(SpeechClock clock)
{
    speechSeconds = std::move(clock);
    voice = DialogueVoice();
}

void SoundBoard::stop()
{
    // Destroying the Output here leaves OutputOwner's destructor nothing to release at exit.
    output.reset();
}
