#pragma once
#include "audio/sound_effect.hpp"

#include <cstddef>
#include <functional>
#include <string>

// The game's one way to make a sound. Scenes call it with one line where
// something happens; it decides whether anything is heard. Until start() has
// found an output device every call does nothing (no sound object is ever
// made, so a machine without a card stays quiet and fast), which is also how
// the unit tests run. Effects play on a few voices (EffectVoices) at the
// levels of MixLevels, which keep the whole mix below full scale; the music
// streams on SFML's own thread, and no call waits for audio.
class SoundBoard final {
public:
    // Looks for the default output device once and loads the effects. Without
    // a device it writes one line to the error stream and the game stays silent.
    static void start();
    // True once start() found a device.
    static bool active();

    static void play(SoundEffect effect);
    // Fades the music over to Files/music/<track>.wav (nothing when it already plays);
    // rooms choose their music again from then on, even after the finale.
    static void playMusic(const std::string& track);
    // A room was entered: its music (if its sound.txt names one) and its footsteps.
    static void enterRoom(const std::string& roomId);
    // One footfall on the surface of the room entered last.
    static void footstep();
    // The walk clock moved from `before` to `after` (seconds) with `columnTime`
    // seconds per column of the walk cycle: a foot lands when the animation
    // enters column 1 or 3.
    static void walked(float before, float after, float columnTime);
    static bool footLands(float before, float after, float columnTime);

    // Dialogue: the portrait that speaks now, and the text shown after some
    // characters were revealed (`from` is the length shown before). Blips come
    // from DialogueVoice; a revealed "BONG" strikes the great bell and starts
    // the finale's music.
    static void setSpeaker(const std::string& portrait);
    static void revealed(const std::string& shown, std::size_t from);

    // Moves the music fades on; called once a frame.
    static void update();

    // M: silences everything or brings it back. Works with or without a device.
    static void toggleMute();
    static bool muted();

    // Stops every sound and forgets the device (the end of the program).
    static void stop();

    // Told of every effect the game asks for, device or not (the tests listen
    // here to which sound an event makes); an empty function stops telling.
    using Listener = std::function<void(SoundEffect)>;
    static void setListener(Listener listener);
    // Told of every track the music is asked to fade over to, device or not
    // (the player itself goes on with a track that already plays).
    using MusicListener = std::function<void(const std::string& track)>;
    static void setMusicListener(MusicListener listener);
    // The seconds the dialogue's blips are spaced by: a running clock of the
    // board's own, or these (the tests set a clock of their own; an empty
    // function goes back to the board's). Each new clock starts the voice afresh.
    using SpeechClock = std::function<float()>;
    static void setSpeechClock(SpeechClock clock);
};
