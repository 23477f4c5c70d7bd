#pragma once
// The note rules of community charts, applied to one track: which notes are hammer-ons, how
// long each sustain is, and where each note lies in seconds.
//   - A note is a natural hammer-on when it starts at most the threshold after the previous
//     note, is a single note (the open note counts as one) and differs from the previous
//     note's lanes. Threshold: song.ini hopo_frequency (ticks), else eighthnote_hopo (half a
//     beat), else the format's default (.chart 65/192 of a beat, .mid a third of a beat + 1).
//   - Forcing: .chart's flip inverts the natural state; .mid's force hammer-on/strum set it.
//     A tap is played as a hammer-on, whatever the forcing.
//   - Sustains shorter than the cut-off become plain notes: song.ini sustain_cutoff_threshold
//     (ticks), else a twelfth note for .mid and none for .chart.
//   - Each gem of a chord keeps its own sustain (disjoint chords, extended sustains).
#include "songs/ChartSong.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace songs {

struct NoteRuleSettings {
    std::optional<uint32_t> hopoFrequencyTicks; // song.ini hopo_frequency
    bool eighthNoteHopo = false;                // song.ini eighthnote_hopo
    std::optional<uint32_t> sustainCutoffTicks; // song.ini sustain_cutoff_threshold
    double delaySeconds = 0.0;                  // song.ini delay: later notes for positive
};

// One gem as the note track plays it.
struct PlayNote {
    double seconds = 0.0;        // from the start of the music
    double sustainSeconds = 0.0; // 0 for none
    int lane = 0;                // 0..4, or kOpenLane
    bool hammerOn = false;
    uint32_t tick = 0;
};

uint32_t HopoThresholdTicks(const ChartSong& song, const NoteRuleSettings& settings);
uint32_t SustainCutoffTicks(const ChartSong& song, const NoteRuleSettings& settings);

// The gems of the track in time order (a chord's gems in lane order, with equal seconds).
std::vector<PlayNote> ApplyNoteRules(const ChartSong& song, const ChartTrack& track, const NoteRuleSettings& settings);

} // namespace songs
