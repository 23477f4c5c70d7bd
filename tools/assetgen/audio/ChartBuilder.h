#pragma once
// Charts written from the lead part of a performance, one per difficulty.
//
// Timing. The note track activates a note when its song clock passes chart/1000 + 1.5 s; from
// the moment the music starts, that clock is the music position plus the pre-roll (3.4 s),
// so activation comes at music position chart/1000 - 1.9 s. The note then travels from
// y = 3.0 to the strike line at y = -2.75 at 3 units a second, 5.75/3 = 1.9167 s, and so
// reaches the strike line at music position chart/1000 + 0.0167 s. For a note to sit on the
// strike line at the moment its pluck sounds, its chart time is the pluck's onset in the music
// file minus 1000 * (5.75/3 - 1.9) = 16.667 ms:
//     chart ms = onset sample * 1000 / 44100 - 16.667
// Frame steps come on top and make a note early by about one frame on average: the pre-roll
// overshoots 3.4 s by part of a frame, and a note already moves in the update that activates
// it. Both shrink with the frame rate and stay far inside the hit window (0.107 s).
//
// Which lead notes each difficulty plays:
// - easy: lanes 0..2, the notes on the beat, at least 0.45 s apart; no chords;
// - medium: lanes 0..3, the beat notes and the off-beat notes that are not part of a fast run
//   (at least 0.26 s after the lead note before, 0.15 s before the next beat note); double
//   stops on the beat become two-note chords;
// - hard: all five lanes, every lead note but the few the rules below leave out; double stops
//   and triads become chords of up to three.
// Lanes follow the melody: a phrase's distinct pitches are spread evenly over the lanes. A lead
// note long enough becomes a hold that ends 0.3 s before the note does.
//
// Playability rules, which every chart keeps (and the asset tests check):
// - records sorted by time; the notes of a chord share one bit-identical time;
// - a chord spans at most four neighbouring lanes (0..3 or 1..4), frettable by one hand;
// - nothing starts while a hold is running: the next note comes after the hold's tail has
//   left the board;
// - hard only: a hammer-on follows a single note of another lane by less than 0.25 s and at
//   most three semitones (a quick legato run), is itself a single note without a hold, and
//   lies more than 2.5 s before the last note (the note track lets fretting alone hit it only
//   while notes are still pending);
// - a strummed note or chord comes at least 0.22 s after a hammer-on, when the struck
//   hammer-on has left the hit window (a note of the run that cannot keep this is left
//   out), and a hold starts at least 0.3 s after one, when the struck note has passed the
//   miss line (which ends any hold).
#include "audio/Performance.h"

#include <cstdint>
#include <vector>

namespace audio {

enum class Difficulty { Easy, Medium, Hard };

struct ChartNote {
    int32_t lane = 0;
    float timeMs = 0.0f;
    float holdHundredths = 0.0f; // 0: no hold
    uint8_t hammerOn = 0;
};

// Seconds from the music's first sample at which a note's sound starts -> chart milliseconds.
float ChartMilliseconds(double onsetSeconds);

std::vector<ChartNote> BuildChart(const Performance& performance, Difficulty difficulty);

} // namespace audio
