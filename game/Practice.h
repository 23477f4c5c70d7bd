#pragma once
// Practice of a song from free play: a range of its sections, played at a chosen speed with
// the pitch kept, again and again if asked. No battle is fought and no score is kept.
#include "rhythm/SongResults.h"

#include <string>
#include <vector>

struct PracticeRun {
    float fromMs = 0.0f;  // chart times [fromMs, toMs) are played
    float toMs = 1e30f;
    int speedPercent = 100; // 50 .. 100 in steps of 5
    bool loop = true;       // the range starts again when it is through
    std::string label;      // shown in the song: "Practice: Bars 1-8 to Bars 9-16, 75%"
};

// The sections of one of the game's own charts (eight bars each, as the result pages cut it),
// from its chart file; one section when the chart names no bar.
std::vector<SongSection> PracticeSections(const std::string& chartFile);
// The chart times of the sections first..last (indices into sections) as a run's range: to
// the start of the section after last, or past every note for the last section.
PracticeRun PracticeRange(const std::vector<SongSection>& sections, size_t first, size_t last);
