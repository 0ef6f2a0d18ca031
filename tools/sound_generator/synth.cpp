/*
 * Implements the synthesizer. Note names and melody text become note numbers and frequencies.
 * SampleBuffer mixes notes and noise into its floats by adding, each sample being a timbre times
 * an envelope times a gain. The result is then measured, scaled, faded and turned into 16-bit PCM.
 * Each note's time starts at 0 at its own start, so every note begins at phase zero.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {
constexpr double twoPi = 6.283185307179586;
}

float Envelope::gain(float t, float held) const
{
    // This is the level while held: a ramp from 0 to 1 over the attack, a straight fall to
    // `sustain` over the decay, then flat. With attack 0.01, decay 0.1 and sustain 0.5, t = 0.06
    // gives 1 − 0.5 × 0.05 / 0.1 = 0.75.
    const auto level = [this](float u) {
        if (u < 0.f)
            return 0.f;
        if (u < attack)
            return u / attack;
        if (u < attack + decay)
            return 1.f - (1.f - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < held)
        return level(t);
    if (t >= held + release)
        return 0.f;
    // The release falls in a straight line from the level reached at `held`, so a note released
    // during its attack starts the fall below 1.
    return level(held) * (1.f - (t - held) / release);
}

double noteFrequency(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

int noteNumber(const std::string& name)
{
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return -1;
    int semitone = steps[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8')
        return -1;
    // The octave and the semitone counted from C combine: "C4" is 5 × 12 + 0 = 60, and "Cb4" steps
    // below it to 59.
    return (name[at] - '0' + 1) * 12 + semitone;
}

float timbreSample(Timbre timbre, double frequency, double t)
{
    const double phase = twoPi * frequency * t;
    switch (timbre) {
    case Timbre::Sine:
        return static_cast<float>(std::sin(phase));
    case Timbre::Triangle:
        // asin of sin is a triangle between −π/2 and π/2, and 2/π brings it to ±1.
        return static_cast<float>(2.0 / 3.14159265 * std::asin(std::sin(phase)));
    case Timbre::SoftSquare:
        return static_cast<float>(0.8 * (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 +
                                         std::sin(7 * phase) / 7));
    case Timbre::FmBell: {
        // The modulation depth falls from 3.5 at the strike to about 0.29 after one second, so the
        // clang softens toward a plain tone.
        const double index = 3.5 * std::exp(-t * 2.5);
        return static_cast<float>(std::sin(phase + index * std::sin(phase * 1.4)));
    }
    case Timbre::MusicBox:
        return static_cast<float>(0.75 * std::sin(phase) + 0.3 * std::exp(-t * 7) * std::sin(2 * phase) +
                                  0.15 * std::exp(-t * 16) * std::sin(5.4 * phase));
    case Timbre::Clockwork:
        return static_cast<float>(0.6 * std::sin(phase) * std::exp(-t * 90) +
                                  0.4 * std::sin(phase * 2.76) * std::exp(-t * 140));
    }
    return 0.f;
}

bool parseMelody(const std::string& text, std::vector<Note>& notes, std::string& error)
{
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (word == "|")
            continue;
        const std::size_t colon = word.find(':');
        Note note;
        char* end = nullptr;
        const std::string length = colon == std::string::npos ? std::string() : word.substr(colon + 1);
        note.beats = std::strtof(length.c_str(), &end);
        const std::string pitch = word.substr(0, colon);
        note.note = pitch == "r" ? -1 : noteNumber(pitch);
        // A word needs a colon, a length that strtof reads to its end, a length above 0 (which
        // also refuses NaN) and a valid pitch or "r". Notes parsed before a bad word stay in
        // `notes`.
        if (length.empty() || *end != '\0' || !(note.beats > 0.f) || (pitch != "r" && note.note < 0)) {
            error = word;
            return false;
        }
        notes.push_back(note);
    }
    return true;
}

SampleBuffer::SampleBuffer(float seconds) : samples(static_cast<std::size_t>(seconds * sampleRate), 0.f)
{
}

void SampleBuffer::addNote(float start, double frequency, float held, const Voice& voice, bool wrap)
{
    const long first = std::lround(start * sampleRate);
    const long count = std::lround(voice.envelope.length(held) * sampleRate);
    const long size = static_cast<long>(samples.size());
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (at >= size) {
            // A note running past the end stops there unless it wraps. A zero-size buffer never
            // wraps, so the modulo never divides by zero. A note longer than the buffer folds
            // around more than once.
            if (!wrap || size == 0)
                break;
            at %= size;
        }
        const double t = static_cast<double>(i) / sampleRate;
        samples[static_cast<std::size_t>(at)] +=
            voice.gain * voice.envelope.gain(static_cast<float>(t), held) * timbreSample(voice.timbre, frequency, t);
    }
}

void SampleBuffer::addNoise(float start, float held, const Envelope& envelope, float cutoff, float gain,
                            std::uint32_t seed)
{
    const long first = std::lround(start * sampleRate);
    const long count = std::lround(envelope.length(held) * sampleRate);
    // This is the one-pole coefficient for the cutoff: 900 Hz gives 1 − exp(−2π × 900 / 44100) ≈
    // 0.12 of the way toward each new white value.
    const float smoothing = 1.f - std::exp(-static_cast<float>(twoPi) * cutoff / sampleRate);
    float low = 0.f;
    // Noise is cut at the buffer's end; unlike addNote, it never wraps.
    for (long i = 0; i < count && first + i < static_cast<long>(samples.size()); ++i) {
        // The seed steps by a multiply-add that wraps modulo 2^32. Its top 24 bits divided by
        // 2^23, minus 1, give white noise in [−1, 1).
        seed = seed * 1664525u + 1013904223u;
        const float white = static_cast<float>(seed >> 8) / 8388608.f - 1.f;
        low += smoothing * (white - low);
        const float t = static_cast<float>(i) / sampleRate;
        samples[static_cast<std::size_t>(first + i)] += gain * envelope.gain(t, held) * low;
    }
}

float SampleBuffer::peak() const
{
    float highest = 0.f;
    for (float s : samples)
        highest = std::max(highest, std::fabs(s));
    return highest;
}

float SampleBuffer::rms() const
{
    if (samples.empty())
        return 0.f;
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

void SampleBuffer::scaleRmsTo(float target)
{
    const float now = rms();
    if (now > 0.f)
        scale(target / now);
}

void SampleBuffer::scale(float factor)
{
    for (float& s : samples)
        s *= factor;
}

void SampleBuffer::fadeEnds(float seconds)
{
    // At most half the buffer fades from each end, so the two fades never overlap.
    const std::size_t count = std::min(samples.size() / 2, static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < count; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(count);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

std::vector<std::int16_t> toPcm(const std::vector<float>& samples)
{
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
    return pcm;
}
