#include "sound_designs.hpp"

namespace {
// A tune: a melody over a bass line, with the clockwork ticking the beat.
struct Tune {
    const char* name;
    float beatsPerMinute;
    int beatsPerBar;
    Timbre lead;
    const char* melody;
    const char* bass;
    float tickGain;
};

// Our own little tunes, written for the school's rooms.
const Tune tunes[] = {
    {"title", 96.f, 3, Timbre::MusicBox,
     "E5:1 G5:1 C6:1 | B5:1 G5:1 E5:1 | F5:1 A5:1 D6:1 | C6:2 r:1 | "
     "E5:1 G5:1 C6:1 | D6:1 B5:1 G5:1 | A5:1 F5:1 D5:1 | C5:2 r:1",
     "C3:3 G2:3 F2:3 C3:3 C3:3 G2:3 F2:1.5 G2:1.5 C3:3", 0.25f},
    {"school", 120.f, 4, Timbre::MusicBox,
     "G4:0.5 B4:0.5 D5:1 B4:0.5 D5:0.5 G5:1 | F#5:0.5 E5:0.5 D5:0.5 C5:0.5 B4:1 A4:1 | "
     "C5:0.5 E5:0.5 G5:1 E5:0.5 C5:0.5 A4:1 | B4:0.5 D5:0.5 A4:0.5 F#4:0.5 G4:2 | "
     "D5:1 D5:0.5 E5:0.5 D5:1 B4:1 | C5:1 C5:0.5 D5:0.5 C5:1 A4:1 | "
     "B4:0.5 C5:0.5 D5:0.5 E5:0.5 F#5:1 D5:1 | G5:2 r:2",
     "G2:2 D3:2 D3:2 D2:2 C3:2 A2:2 D3:2 G2:2 G2:2 G2:2 A2:2 D3:2 G2:2 D3:2 G2:4", 0.2f},
    {"library", 72.f, 3, Timbre::MusicBox,
     "A4:1 C5:1 E5:1 | D5:2 C5:1 | B4:1 G4:1 B4:1 | A4:3 | C5:1 E5:1 A5:1 | G5:2 E5:1 | F5:1 D5:1 B4:1 | A4:3",
     "A2:3 F2:3 G2:3 A2:3 A2:3 C3:3 D3:1.5 E3:1.5 A2:3", 0.12f},
    {"courtyard", 132.f, 4, Timbre::Triangle,
     "F5:0.5 A5:0.5 C6:0.5 A5:0.5 F5:1 C5:1 | D5:0.5 F5:0.5 A5:0.5 F5:0.5 D5:2 | "
     "G5:0.5 Bb5:0.5 A5:0.5 G5:0.5 F5:1 E5:1 | F5:3 r:1 | "
     "A5:0.5 G5:0.5 F5:0.5 E5:0.5 D5:1 F5:1 | C5:0.5 D5:0.5 E5:0.5 F5:0.5 G5:2 | "
     "A5:0.5 C6:0.5 Bb5:0.5 G5:0.5 E5:1 G5:1 | F5:3 r:1",
     "F2:2 C3:2 Bb2:2 D3:2 C3:2 C2:2 F2:4 D3:2 Bb2:2 C3:2 E2:2 C3:2 C2:2 F2:4", 0.15f},
    {"clock_tower", 84.f, 4, Timbre::FmBell,
     "D5:1 F5:1 A5:2 | G5:1 E5:1 C#5:2 | D5:1 A4:1 Bb4:1 G4:1 | A4:4 | "
     "F5:1 E5:1 D5:2 | C5:1 Bb4:1 A4:2 | G4:1 Bb4:1 E5:1 C#5:1 | D5:4",
     "D2:4 A2:4 Bb2:4 A2:4 D2:4 F2:4 G2:2 A2:2 D2:4", 0.45f},
    {"finale", 108.f, 4, Timbre::MusicBox,
     "C5:1 E5:1 G5:1 C6:1 | B5:1 G5:0.5 A5:0.5 B5:2 | A5:1 F5:1 D6:1 C6:1 | G5:4 | "
     "E5:1 G5:1 C6:1 E6:1 | D6:1 B5:0.5 C6:0.5 D6:2 | F5:1 A5:1 G5:1 B5:1 | C6:4",
     "C3:4 G2:4 F2:4 G2:4 C3:4 G2:4 F2:2 G2:2 C3:4", 0.2f},
};

float beatsOf(const std::vector<Note>& notes)
{
    float beats = 0.f;
    for (const Note& note : notes)
        beats += note.beats;
    return beats;
}

// Plays a line of notes, each held for `held` of its length. Every note rings
// past the loop's end into its start, so the file loops without a seam.
void play(SampleBuffer& track, const std::vector<Note>& notes, float beatSeconds, const Voice& voice, float held)
{
    float beat = 0.f;
    for (const Note& note : notes) {
        if (note.note >= 0)
            track.addNote(beat * beatSeconds, noteFrequency(note.note), note.beats * beatSeconds * held, voice, true);
        beat += note.beats;
    }
}

bool makeTrack(const Tune& tune, MadeSound& made, std::string& error)
{
    std::vector<Note> melody;
    std::vector<Note> bass;
    if (!parseMelody(tune.melody, melody, error) || !parseMelody(tune.bass, bass, error)) {
        error = std::string(tune.name) + ": '" + error + "' is not a note";
        return false;
    }
    const float beats = beatsOf(melody);
    if (beatsOf(bass) != beats) {
        error = std::string(tune.name) + ": the bass and the melody differ in length";
        return false;
    }
    const float beatSeconds = 60.f / tune.beatsPerMinute;
    SampleBuffer track(beats * beatSeconds);
    const bool bellLead = tune.lead == Timbre::FmBell;
    play(track, melody, beatSeconds, {tune.lead, {0.004f, bellLead ? 1.2f : 0.8f, 0.f, 0.25f}, 0.5f}, 0.9f);
    // The bass is held to the next note, whose attack overlaps its release: it
    // never falls silent, not between notes and not where the loop starts again.
    play(track, bass, beatSeconds, {Timbre::Triangle, {0.02f, 0.3f, 0.5f, 0.15f}, 0.35f}, 1.f);
    // The clockwork: tick on every beat, a lower tock on the first of each bar.
    for (int beat = 0; beat < static_cast<int>(beats); ++beat) {
        const bool barStart = beat % tune.beatsPerBar == 0;
        track.addNote(static_cast<float>(beat) * beatSeconds, barStart ? 1100.0 : 1650.0, 0.01f,
                      {Timbre::Clockwork, {0.001f, 0.03f, 0.f, 0.02f}, tune.tickGain}, true);
    }
    track.scaleRmsTo(musicLoudness);
    if (track.peak() > highestPeak)
        track.scale(highestPeak / track.peak());
    made = {tune.name, std::move(track)};
    return true;
}
}

bool makeMusic(std::vector<MadeSound>& tracks, std::string& error)
{
    for (const Tune& tune : tunes) {
        MadeSound made{"", SampleBuffer(0.f)};
        if (!makeTrack(tune, made, error))
            return false;
        tracks.push_back(std::move(made));
    }
    return true;
}
