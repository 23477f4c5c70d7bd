#pragma once
// A score played out: every note of every part with its start and length in seconds from the
// first sample of the music. Both the music renderer and the chart builder read this, so a
// lead note's start is at once the moment its pluck sounds and the source of its chart time.
#include "audio/Score.h"

#include <vector>

namespace audio {

enum class Instrument { Lead, Bass, Rhythm, Pad, Kick, Snare, Hat, OpenHat, Crash, Tom, Shaker };

struct NoteEvent {
    Instrument instrument = Instrument::Lead;
    double start = 0.0;         // seconds from the start of the music
    double duration = 0.0;      // seconds until the next note or rest of the part
    std::vector<int> pitches;   // MIDI note numbers, rising; empty for drums
    float velocity = 1.0f;      // 0..1
    bool muted = false;         // rhythm guitar: palm-muted chug
    int phrase = 0;             // index of the section in the form
    int stepInBar = 0;          // grid position of the start
};

struct Performance {
    ScoreSettings settings;
    std::vector<NoteEvent> events; // sorted by start
    double musicSeconds = 0.0;     // length of the rendered music, ring-out included
    int stepsPerBar = 0;
};

// Throws std::runtime_error on an unknown note or chord name or a bar of the wrong length.
Performance Perform(const Score& score);

// "C4" = 60, "F#5" = 78, "Bb3" = 58; -1 when the text is no note name.
int ParseNoteName(const std::string& text);

} // namespace audio
