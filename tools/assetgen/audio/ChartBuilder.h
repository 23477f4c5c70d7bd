#pragma once
// Charts written from the lead part of a performance, one per difficulty.
//
// Timing. The note track activates a note when its song clock passes chart/1000 + 1.5 s; from
// the moment the music starts, that clock is the music position plus the pre-roll (3.4 s),
// so activation comes at music position chart/1000 - 1.9 s. The note then travels from
// y = 3.0 to the strike line at y = -2.75 at 3 units a second, 5.75/3 = 1.9167 s, and so
// reaches the strike line at music position chart/1000 + 0.0167 s. (The frame on which the
// pre-roll crosses 3.4 s and the frame that activates the note each add up to one frame,
// in opposite directions, so they cancel on average.) For a note to sit on the strike line
// at the moment its pluck sounds, its chart time is the pluck's onset in the music file
// minus 1000 * (5.75/3 - 1.9) = 16.667 ms:
//     chart ms = onset sample * 1000 / 44100 - 16.667
//
// Playability rules, which every chart keeps (and the asset tests check):
// - records sorted by time; the notes of a chord share one bit-identical time;
// - easy: lanes 0..2, single notes at least 0.45 s apart, holds;
//   medium: lanes 0..3, notes at least 0.24 s apart, two-note chords on beats, holds;
//   hard: all five lanes, notes at least 0.095 s apart, chords of up to three, hammer-ons, holds;
// - a chord spans at most four neighbouring lanes (0..3 or 1..4), frettable by one hand;
// - nothing starts while a hold is running: the next note comes after the hold's tail has
//   left the board;
// - a hammer-on follows a single note of another lane by less than 0.25 s (a quick legato
//   run), is itself a single note without a hold, and lies more than 2.5 s before the last
//   note (the note track lets fretting alone hit it only while notes are still pending);
// - a strummed note or chord comes at least 0.22 s after a hammer-on, when the struck
//   hammer-on has left the hit window, and a hold starts at least 0.3 s after one, when
//   the struck note has passed the miss line (which ends any hold).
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
