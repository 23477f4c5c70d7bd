/*
 * Derives a song's list figures from its chart and its score table. ReadSongListFigures reads the
 * notes, lets FiguresOfChart turn them into length and rating, then adds the highest score. The
 * other two functions turn a length or rating into text, with "-" for zero or less.
 */
#include "quest/SongListFigures.h"

#include "rhythm/HighScores.h"
#include "rhythm/SongChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Notes a second from which each star is earned: a song one can hum along to earns one, a
// run of eighth notes at a brisk tempo earns five.
constexpr float kStarDensity[] = {1.3f, 2.0f, 2.8f, 3.8f};
constexpr int kMaxRating = 5;
} // namespace

SongListFigures FiguresOfChart(const std::vector<ChartNote>& notes)
{
    SongListFigures figures;
    if (notes.empty())
        return figures;
    // Length runs from time 0 but density from the earliest note, so a long intro does not lower
    // the rating. The notes need not be sorted.
    float firstMs = notes.front().timeMs, endMs = 0.0f;
    for (const ChartNote& note : notes) {
        firstMs = std::min(firstMs, note.timeMs);
        endMs = std::max(endMs, note.timeMs + std::max(0.0f, note.lengthCs) * 10.0f);
    }
    figures.lengthSeconds = static_cast<int>(std::ceil(std::max(0.0f, endMs) / 1000.0f));
    // At least one second, so a lone short note never divides by zero. Twenty notes spanning 10 s
    // to 20 s give 2.0, which meets two thresholds: rating 3.
    const float spanSeconds = std::max(1.0f, (endMs - firstMs) / 1000.0f);
    const float density = static_cast<float>(notes.size()) / spanSeconds;
    figures.rating = 1;
    for (float threshold : kStarDensity)
        if (density >= threshold)
            ++figures.rating;
    figures.rating = std::min(figures.rating, kMaxRating);
    return figures;
}

SongListFigures ReadSongListFigures(std::string_view chartPath)
{
    std::vector<ChartNote> notes;
    ReadSongChart(SongFileName(chartPath, "kzb"), notes);
    SongListFigures figures = FiguresOfChart(notes);
    const std::string scores = SongFileName(chartPath, "hss");
    if (!scores.empty()) {
        CHighScores table;
        table.Clear();
        table.Load(scores.c_str());
        for (int i = 0; i < CHighScores::kEntryCount; ++i)
            figures.bestScore = std::max(figures.bestScore, table.Entry(i).score);
    }
    return figures;
}

std::string FormatSongLength(int seconds)
{
    if (seconds <= 0)
        return "-";
    char text[16];
    // Minutes are not split into hours: 3725 gives "62:05".
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

const char* RatingName(int rating)
{
    static constexpr const char* kNames[kMaxRating] = {"Gentle", "Steady", "Brisk", "Fierce", "Wild"};
    if (rating <= 0)
        return "-";
    return kNames[std::min(rating, kMaxRating) - 1];
}
