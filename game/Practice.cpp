/*
 * Cuts a chart into sections and turns a chosen span of them into the time range a practice run
 * plays.
 */
#include "game/Practice.h"

#include "rhythm/SongChart.h"

#include <algorithm>

std::vector<SongSection> PracticeSections(const std::string& chartFile)
{
    std::vector<ChartNote> notes;
    ReadSongChart(chartFile, notes);
    float end = 0.0f;
    // Lengths are in hundredths of a second, so 50 adds 500 ms; negative lengths count as zero.
    for (const ChartNote& note : notes)
        end = std::max(end, note.timeMs + std::max(0.0f, note.lengthCs) * 10.0f);
    return SectionsOfEightBars(ReadChartBarMs(chartFile), end);
}

PracticeRun PracticeRange(const std::vector<SongSection>& sections, size_t first, size_t last)
{
    PracticeRun run;
    if (sections.empty())
        return run;
    // Indices out of range are pulled in, and last is never before first. With four sections, 1 to
    // 2 runs from the start of section 1 to the start of section 3.
    first = std::min(first, sections.size() - 1);
    last = std::clamp(last, first, sections.size() - 1);
    run.fromMs = first == 0 ? 0.0f : sections[first].startMs;
    run.toMs = last + 1 < sections.size() ? sections[last + 1].startMs : 1e30f;
    return run;
}
