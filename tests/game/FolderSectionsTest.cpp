// The sections of a song folder's chart on the result pages: its section events, else eight
// bars each from its time signatures.
#include "game/SongFolderPlay.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderSections, EventsNameTheSectionsElseEightBarsFollowTheTimeSignatures)
{
    songs::ChartSong chart;
    chart.resolution = 192;
    chart.tempo = songs::TempoMap(192, {{0, 0.5, 0.0}}); // 120 beats a minute: a 4/4 bar is 2 s
    // Bars 1 to 8 in 4/4 (16 s), then 3/4 (1.5 s a bar): bar 17 starts at 28 s.
    chart.signatures = {{192 * 4 * 8, 3, 4}, {0, 4, 4}};
    const std::vector<SongSection> bars = FolderSections(chart, 30.0);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_FLOAT_EQ(bars[0].startMs, 0.0f);
    EXPECT_FLOAT_EQ(bars[1].startMs, 16000.0f);
    EXPECT_FLOAT_EQ(bars[2].startMs, 28000.0f);
    EXPECT_EQ(bars[2].name, "Bars 17-24");

    // A signature of no beats cannot stop the bars from moving on.
    chart.signatures = {{0, 0, 0}};
    EXPECT_GE(FolderSections(chart, 30.0).size(), 1u);
    EXPECT_LE(FolderSections(chart, 30.0).size(), 4096u / 8u);

    chart.events = {{384, "[section Verse_1]"}, {1536, "section Chorus"}, {800, "lighting (flare)"}};
    const std::vector<SongSection> named = FolderSections(chart, 30.0);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].name, "Verse 1");
    EXPECT_FLOAT_EQ(named[0].startMs, 1000.0f);
    EXPECT_EQ(named[1].name, "Chorus");
    EXPECT_FLOAT_EQ(named[1].startMs, 4000.0f);
}

} // namespace
