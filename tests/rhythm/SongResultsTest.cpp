// The detailed figures of the result pages: a scripted run counted by hand, the sections of
// the game's own charts and the sustain of tails held together.
#include "ScriptedPlay.h"

#include "game/Game.h"
#include "rhythm/SongResults.h"

#include <cstring>

namespace {

using namespace notetracktest;

constexpr SDL_Scancode kA = SDL_SCANCODE_A, kS = SDL_SCANCODE_S, kD = SDL_SCANCODE_D, kG = SDL_SCANCODE_G;

// Fret, strum on time, let go of the strum and the fret.
void Strike(std::vector<ScriptedKey>& script, float chartMs, SDL_Scancode fret, double release = 0.06)
{
    script.push_back({chartMs, -0.05, fret, true});
    script.push_back({chartMs, 0.0, kUp, true});
    script.push_back({chartMs, 0.03, kUp, false});
    script.push_back({chartMs, release, fret, false});
}

class SongResultsTest : public ScriptedPlayTest {};

TEST_F(SongResultsTest, AScriptedRunGivesTheFiguresCountedByHand)
{
    // Bars of 500 ms: sections of eight bars start at 0, 4 s and 8 s (each 50 ms early).
    const std::vector<ChartNote> notes = {
        {0, 500.0f, 0, 0},  {1, 1000.0f, 0, 0}, {2, 1500.0f, 0, 1}, {0, 2000.0f, 40.0f, 0}, {4, 2800.0f, 0, 0},
        {3, 3500.0f, 0, 0}, // section 1: five hits, a strum miss after the second, one note left alone
        {4, 4500.0f, 0, 0}, {0, 5000.0f, 0, 0}, {1, 5500.0f, 0, 0}, {2, 6000.0f, 0, 0}, {3, 6500.0f, 0, 1},
        {0, 7000.0f, 50.0f, 0}, // section 2: four hits, the hammer-on left alone, a hold let go early
        {1, 8500.0f, 0, 0}, {2, 9000.0f, 0, 0}, {0, 9500.0f, 0, 0}, // section 3: two left alone, one hit
    };
    std::vector<ScriptedKey> script;
    Strike(script, 500.0f, kA);
    Strike(script, 1000.0f, kS);
    script.push_back({1000.0f, 0.25, kUp, true}); // no note within 106.7 ms: breaks the run
    script.push_back({1000.0f, 0.28, kUp, false});
    Strike(script, 1500.0f, kD);
    Strike(script, 2000.0f, kA, 0.6); // held past the tail's end
    Strike(script, 2800.0f, kG);
    Strike(script, 4500.0f, kG);
    Strike(script, 5000.0f, kA);
    Strike(script, 5500.0f, kS);
    Strike(script, 6000.0f, kD);
    Strike(script, 7000.0f, kA, 0.2); // 0.2 s of its 0.55 s
    Strike(script, 9500.0f, kA);

    Play(notes, script, 60.0, [this] {
        SetResultsChart(SectionsOfEightBars(500.0, 9500.0f), ResultNotesOf(*track));
    });
    const SongResults& results = stats.results;
    EXPECT_EQ(stats.notesHit, 11);
    EXPECT_EQ(stats.notesMissed, 4);
    EXPECT_EQ(results.Notes(), 15);
    EXPECT_NEAR(RunAccuracy(stats), 100.0 * 11 / 15, 1e-9);
    // Runs: 2, then (the strum miss) 3, then (a miss) 4, 1 and 1; without the strum miss's
    // break the first run would be 5.
    EXPECT_EQ(results.longestStreak, 4);
    EXPECT_EQ(results.hammerOnsHit, 1);
    EXPECT_EQ(results.HammerOns(), 2);
    // Tails of 0.4 s and 0.5 s, each held 0.05 s past its length when held to the end.
    EXPECT_NEAR(results.SustainSeconds(), 1.0, 1e-6);
    // 0.45 s and 0.2 s held: a tail held to its end counts to its end, not to the update
    // that takes it off.
    EXPECT_NEAR(results.sustainHeldSeconds, 0.65, 1e-6);
    ASSERT_EQ(results.Sections().size(), 3u);
    const int missed[] = {1, 1, 2};
    const int sectionNotes[] = {6, 6, 3};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(results.Sections()[i].missed, missed[i]) << "section " << i;
        EXPECT_EQ(results.Sections()[i].notes, sectionNotes[i]) << "section " << i;
    }
    EXPECT_EQ(results.WorstSection(), 2);
    EXPECT_EQ(results.Sections()[2].section.name, "Bars 17-24");
    const std::vector<float> missTimes = {3500.0f, 6500.0f, 8500.0f, 9000.0f};
    EXPECT_EQ(results.MissTimes(), missTimes);

    // The next song on the same chart starts the run's figures again.
    stats.Reset();
    EXPECT_EQ(results.longestStreak, 0);
    EXPECT_EQ(results.sustainHeldSeconds, 0.0);
    EXPECT_EQ(results.WorstSection(), -1);
    EXPECT_EQ(results.Notes(), 15);
}

TEST(SongSections, EightBarsASectionUntilTheLastNote)
{
    struct Case {
        double barMs;
        float endMs;
        size_t count;
        float secondStart;
        std::string firstName, lastName;
    };
    const Case cases[] = {
        {500.0, 9500.0f, 3, 3950.0f, "Bars 1-8", "Bars 17-24"},
        {500.0, 3940.0f, 1, 0.0f, "Bars 1-8", "Bars 1-8"},
        {500.0, 3960.0f, 2, 3950.0f, "Bars 1-8", "Bars 9-16"},
        {0.0, 60000.0f, 1, 0.0f, "Bars 1-8", "Bars 1-8"}, // no bar known
        {-5.0, 60000.0f, 1, 0.0f, "Bars 1-8", "Bars 1-8"},
        // Too many sections of eight bars for the strip: sections of sixteen.
        {100.0, 60000.0f, 38, 1575.0f, "Bars 1-16", "Bars 593-608"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.barMs << " end " << c.endMs);
        const std::vector<SongSection> sections = SectionsOfEightBars(c.barMs, c.endMs);
        ASSERT_EQ(sections.size(), c.count);
        EXPECT_EQ(sections.front().startMs, 0.0f);
        if (c.count > 1) {
            EXPECT_NEAR(sections[1].startMs, c.secondStart, 1e-3);
        }
        for (size_t i = 1; i < sections.size(); ++i)
            EXPECT_GT(sections[i].startMs, sections[i - 1].startMs);
        EXPECT_EQ(sections.front().name, c.firstName);
        EXPECT_EQ(sections.back().name, c.lastName);
    }
}

TEST(SongSections, TheBarIsReadFromAChartHeaderOnlyWhenItNamesOne)
{
    struct Case {
        const char* header;
        double barMs;
    };
    const Case cases[] = {
        {"Bardwyn chart; bar 1935.484 ms: First Strings (Easy)", 1935.484},
        {"bar 500 ms", 500.0},
        {"Bardwyn chart: First Strings (Easy)", 0.0},
        {"crowbar 500 ms", 0.0},      // not the word
        {"bar 500", 0.0},             // no unit
        {"bar -500 ms", 0.0},
        {"bar nan ms", 0.0},
        {"bar 1e400 ms", 0.0},
        {"", 0.0},
    };
    for (const Case& c : cases) {
        unsigned char block[128] = {};
        std::memcpy(block, c.header, std::strlen(c.header));
        EXPECT_DOUBLE_EQ(ChartHeaderBarMs(block, sizeof block), c.barMs) << c.header;
    }
    // Without a terminator the block ends the text: "bar 12" at its end is no bar in ms.
    unsigned char full[128];
    std::memset(full, 'x', sizeof full);
    std::memcpy(full + sizeof full - 10, " bar 12 ms", 10);
    EXPECT_DOUBLE_EQ(ChartHeaderBarMs(full, sizeof full), 12.0);
    EXPECT_DOUBLE_EQ(ChartHeaderBarMs(full, sizeof full - 1), 0.0);
}

TEST(SongResultsSustain, TailsHeldTogetherCountOnce)
{
    SongResults results;
    // A chord of two 1 s tails, then a tail that starts inside an earlier one's end.
    results.SetChart({{0.0f, "All"}},
                     {{1000.0f, false, 1.0f}, {1000.0f, false, 1.0f}, {3000.0f, false, 0.5f}, {3400.0f, false, 0.5f}},
                     0.05);
    // 1.05 s, then 3.0..3.55 joined by 3.4..3.95: 0.95 s.
    EXPECT_NEAR(results.SustainSeconds(), 2.0, 1e-9);
    results.Held(3.0);
    EXPECT_DOUBLE_EQ(results.SustainPercent(), 100.0) << "never above all of it";
    SongResults none;
    none.SetChart({}, {{0.0f, true, 0.0f}}, 0.05);
    EXPECT_EQ(none.SustainPercent(), 0.0);
    EXPECT_EQ(none.HammerOns(), 1);
    EXPECT_EQ(none.Sections().size(), 1u) << "a song without sections is one";
}

} // namespace
