/*
 * Checks the two halves of a song list row's numbers: figures worked out from a chart's notes, and
 * the texts that show them. Each table row feeds notes to FiguresOfChart and compares length,
 * rating and best score. The formatting functions are called directly, without a chart.
 */
#include "quest/SongListFigures.h"
#include "rhythm/SongChart.h"

#include <gtest/gtest.h>

namespace {

// n notes, one every stepMs from startMs, the last held for holdCs.
std::vector<ChartNote> EvenNotes(int n, float startMs, float stepMs, float holdCs = 0.0f)
{
    std::vector<ChartNote> notes;
    // Only the last note gets the hold: EvenNotes(2, 0, 59000, 150) ends at 59 s plus 150
    // hundredths, 60.5 s, which is listed as 61.
    for (int i = 0; i < n; ++i)
        notes.push_back({i % 5, startMs + stepMs * static_cast<float>(i), i == n - 1 ? holdCs : 0.0f, 0});
    return notes;
}

TEST(SongListFigures, LengthRunsToTheEndOfTheLastHoldAndTheRatingFollowsTheNotesASecond)
{
    struct Case {
        const char* name;
        std::vector<ChartNote> notes;
        int lengthSeconds;
        int rating;
    };
    const Case cases[] = {
        {"no notes", {}, 0, 0},
        {"one note", EvenNotes(1, 2500.0f, 0.0f), 3, 1},
        {"a held last note", EvenNotes(2, 0.0f, 59000.0f, 150.0f), 61, 1},
        {"a hold of a negative length counts nothing", EvenNotes(2, 0.0f, 59000.0f, -500.0f), 59, 1},
        {"one a second", EvenNotes(61, 0.0f, 1000.0f), 60, 1},
        {"two a second", EvenNotes(121, 0.0f, 500.0f), 60, 3},
        {"four a second", EvenNotes(241, 0.0f, 250.0f), 60, 5},
        {"out of order: the latest note counts", {{0, 9000.0f, 0.0f, 0}, {1, 1000.0f, 0.0f, 0}}, 9, 1},
    };
    for (const Case& c : cases) {
        const SongListFigures figures = FiguresOfChart(c.notes);
        EXPECT_EQ(figures.lengthSeconds, c.lengthSeconds) << c.name;
        EXPECT_EQ(figures.rating, c.rating) << c.name;
        // Notes alone carry no score, so the best score stays 0 here.
        EXPECT_EQ(figures.bestScore, 0u) << c.name;
    }
}

TEST(SongListFigures, TextsOfTheFigures)
{
    EXPECT_EQ(FormatSongLength(0), "-");
    EXPECT_EQ(FormatSongLength(-3), "-");
    EXPECT_EQ(FormatSongLength(9), "0:09");
    EXPECT_EQ(FormatSongLength(185), "3:05");
    EXPECT_EQ(FormatSongLength(600), "10:00");
    EXPECT_STREQ(RatingName(0), "-");
    EXPECT_STREQ(RatingName(1), "Gentle");
    EXPECT_STREQ(RatingName(5), "Wild");
    // A rating above the highest name takes that name, so 9 reads like 5.
    EXPECT_STREQ(RatingName(9), "Wild");
}

} // namespace
