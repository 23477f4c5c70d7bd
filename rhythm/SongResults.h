#pragma once
// The detailed figures of a song for the result pages, beside the player's score: notes hit of
// all notes, the longest run of hits, hammer-ons hit, sustain held and the misses by section.
// The chart's side (its sections, hammer-ons and sustain) is set at the level load and kept
// until the next song; the run's side starts again with every song.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A part of a song: from its start (chart ms) to the next section's start.
struct SongSection {
    float startMs = 0.0f;
    std::string name;
};

// Sections of eight bars each from the start of the music until endMs, named "Bars 1-8",
// "Bars 9-16", ... (a section holds a little before its downbeat: notes pushed early by the
// charts' onset convention stay in the bar they belong to). One section for a bar of 0 or less.
std::vector<SongSection> SectionsOfEightBars(double barMs, float endMs);

// The bar length that one of the game's own charts names in its header block ("bar 1935.484
// ms"); 0 when the header names none. Bounded by the block's size.
double ChartHeaderBarMs(const unsigned char* header, size_t size);

// One note of the chart as the figures count it.
struct ResultNote {
    float timeMs = 0.0f;
    bool hammerOn = false;
    float holdSeconds = 0.0f; // 0 for none
};

struct SectionResult {
    SongSection section;
    int32_t notes = 0;
    int32_t hit = 0;
    int32_t missed = 0;
};

class SongResults {
public:
    // The chart of the next song: its sections (sorted, the first from the music's start) and
    // notes. holdExtraSeconds is how long a tail is held past its length (the tail's end below
    // the button). The run's figures start again.
    void SetChart(std::vector<SongSection> sections, const std::vector<ResultNote>& notes, double holdExtraSeconds);
    // A fresh run of the same chart.
    void StartRun();

    void NoteHit(float timeMs, bool hammerOn);
    // A strum with no note: the run of hits is broken, no note is missed.
    void StreakBroken();
    void NotePassed(float timeMs);
    void Held(double seconds) { sustainHeldSeconds += seconds; }

    // Notes hit of all notes in per cent; 0 for a chart without notes.
    static double AccuracyPercent(int32_t hit, int32_t total);
    // Sustain held of the chart's sustain in per cent (at most 100); 0 when it has none.
    double SustainPercent() const;
    // The section with the most misses (the first of equals); -1 when nothing was missed.
    int WorstSection() const;
    // Index of the section that holds chart time ms.
    size_t SectionAt(float ms) const;

    const std::vector<SectionResult>& Sections() const { return sections; }
    const std::vector<float>& MissTimes() const { return missTimesMs; }
    float EndMs() const { return endMs; }
    int32_t Notes() const;
    int32_t HammerOns() const { return hammerOns; }
    double SustainSeconds() const { return sustainSeconds; }

    int32_t longestStreak = 0;
    int32_t hammerOnsHit = 0;
    double sustainHeldSeconds = 0.0;

private:
    std::vector<SectionResult> sections{SectionResult{}};
    std::vector<float> missTimesMs;
    float endMs = 0.0f;
    int32_t hammerOns = 0;
    double sustainSeconds = 0.0; // time with a tail to hold (overlapping tails once)
    int32_t run = 0;
};
