#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The small synthesizer that makes every sound of the game at build time.

constexpr int sampleRate = 44100;

// Attack, decay, sustain, release: the loudness of a note over its life, from
// 0 to 1. A note is held for `held` seconds and then released; the release
// starts from whatever level the note had reached, so a short note never jumps.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.05f;

    float gain(float t, float held) const;
    // The note's whole length: held plus release.
    float length(float held) const { return held + release; }
};

// Equal temperament with A4 (note 69) at 440 Hz: each semitone a factor of 2^(1/12).
double noteFrequency(int note);
// "A4" -> 69, "C#5" -> 73, "Bb3" -> 58; -1 for anything else.
int noteNumber(const std::string& name);

enum class Timbre {
    Sine,
    Triangle,
    SoftSquare,   // the first odd harmonics only: round, no aliasing
    FmBell,       // inharmonic frequency modulation that fades with the strike
    MusicBox,     // a plucked steel tine: bright partials dying away fast
    Clockwork,    // a short metallic tick
};

// One sample of a timbre at time t (seconds since the note began), before the envelope.
float timbreSample(Timbre timbre, double frequency, double t);

struct Voice {
    Timbre timbre = Timbre::Sine;
    Envelope envelope;
    float gain = 1.f;
};

// A note of a tune: `note` is a note number (-1 a rest), `beats` its length.
struct Note {
    int note = -1;
    float beats = 1.f;
};

// "E5:1 G5:0.5 r:1" -> notes; bars may be marked with '|'. False, with the
// offending word in `error`, when a word is neither a note nor a rest.
bool parseMelody(const std::string& text, std::vector<Note>& notes, std::string& error);

// A mono recording being made, in floats (full scale is 1).
class SampleBuffer final {
public:
    explicit SampleBuffer(float seconds);

    // Adds a note starting at `start` seconds. With `wrap`, what sounds past
    // the end comes back at the start, so a loop's last notes ring into its beginning.
    void addNote(float start, double frequency, float held, const Voice& voice, bool wrap = false);
    // Adds a noise burst shaped by the envelope, through a one-pole low-pass
    // with the given cutoff (Hz); `seed` keeps it the same from build to build.
    void addNoise(float start, float held, const Envelope& envelope, float cutoff, float gain, std::uint32_t seed);

    float peak() const;
    float rms() const;
    // Scales everything so the RMS becomes `target`.
    void scaleRmsTo(float target);
    void scale(float factor);
    // Short fades at both ends, so the file starts and ends at silence.
    void fadeEnds(float seconds);

    std::vector<float> samples;
};

// The samples as 16-bit integers (clamped to full scale).
std::vector<std::int16_t> toPcm(const std::vector<float>& samples);
