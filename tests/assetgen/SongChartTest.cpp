// Every song's three charts against the rules that make them playable on the note track, and
// against the song's music: the notes lie inside the music and each one's time is the moment
// a note starts sounding.
#include "AudioData.h"
#include "rhythm/SongChart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>

namespace {

using namespace audiotest;

// The chart read by the game's reader; nullopt unless the file holds exactly the records it
// announces (the reader would skip records of a lane outside 0..4 and ignore stray bytes).
std::optional<std::vector<ChartNote>> ReadChart(const std::string& path)
{
    std::vector<ChartNote> records;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || !ReadSongChart(path, records) || size != kChartHeaderBytes + kChartRecordBytes * records.size())
        return std::nullopt;
    return records;
}

// Notes of one time: a single note or a chord.
struct Group {
    double seconds;
    std::vector<ChartNote> notes;
    bool HammerOn() const { return notes[0].hammerOn == 1; }
    double HoldSeconds() const { return notes[0].lengthCs * 0.01; }
    int LowestLane() const { return notes.front().lane; }
    int HighestLane() const { return notes.back().lane; }
};

std::vector<Group> GroupByTime(const std::vector<ChartNote>& records)
{
    std::vector<Group> groups;
    for (const ChartNote& r : records) {
        if (groups.empty() || groups.back().notes[0].timeMs != r.timeMs)
            groups.push_back({r.timeMs * 0.001, {}});
        groups.back().notes.push_back(r);
    }
    for (Group& g : groups)
        std::sort(g.notes.begin(), g.notes.end(), [](const ChartNote& a, const ChartNote& b) { return a.lane < b.lane; });
    return groups;
}

struct Difficulty {
    const char* name;
    int lanes;
    size_t maxChord;
    double minGap; // seconds between notes of different times
    bool hammerOns;
};
const Difficulty kDifficulties[] = {
    {"easy", 3, 1, 0.45, false}, {"medium", 4, 2, 0.15, false}, {"hard", 5, 3, 0.095, true}};

// Timing of the note track: the hit window is 0.32 units either side of the strike line at 3
// units a second; a note travels 1.9167 s from activation (at music position chart - 1.9 s)
// to the strike line; a note leaves the board 0.75 units below the strike line.
constexpr double kHitWindow = 0.32 / 3.0;
constexpr double kStrikeAfterChart = 5.75 / 3.0 - 1.9;
constexpr double kMissLineAfterNote = 0.75 / 3.0;
constexpr double kTailGoneAfterEnd = 0.25 / 3.0;

// Every rule of a playable chart; failures name the time of the note.
void CheckRules(const std::vector<ChartNote>& records, const Difficulty& rules)
{
    ASSERT_FALSE(records.empty());
    for (size_t i = 1; i < records.size(); ++i)
        ASSERT_LE(records[i - 1].timeMs, records[i].timeMs) << "unsorted at record " << i;
    const std::vector<Group> groups = GroupByTime(records);
    const double last = groups.back().seconds;
    std::set<int> lanesUsed;
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        SCOPED_TRACE(testing::Message() << "note at " << group.seconds << " s");
        std::set<int> lanes;
        for (const ChartNote& r : group.notes) {
            EXPECT_GE(r.lane, 0);
            EXPECT_LT(r.lane, rules.lanes);
            EXPECT_TRUE(r.hammerOn == 0 || r.hammerOn == 1);
            EXPECT_GE(r.lengthCs, 0.0f);
            EXPECT_EQ(r.lengthCs, std::round(r.lengthCs)) << "hold lengths are whole hundredths";
            EXPECT_EQ(r.lengthCs, group.notes[0].lengthCs) << "a chord's notes hold together";
            EXPECT_EQ(r.hammerOn, group.notes[0].hammerOn);
            lanes.insert(r.lane);
            lanesUsed.insert(r.lane);
        }
        EXPECT_EQ(lanes.size(), group.notes.size()) << "two notes of a chord in one lane";
        EXPECT_LE(group.notes.size(), rules.maxChord);
        EXPECT_LE(group.HighestLane() - group.LowestLane(), 3) << "chord too wide for one hand";
        if (g == 0)
            continue;
        const Group& previous = groups[g - 1];
        const double gap = group.seconds - previous.seconds;
        EXPECT_GE(gap, rules.minGap - 1e-4) << "notes too close; a chord's times must be bit-identical";
        if (group.HammerOn()) {
            EXPECT_TRUE(rules.hammerOns);
            EXPECT_EQ(group.notes.size(), 1u);
            EXPECT_EQ(previous.notes.size(), 1u) << "a hammer-on follows a single note";
            EXPECT_NE(previous.LowestLane(), group.LowestLane());
            EXPECT_LT(gap, 0.25) << "hammer-ons belong to quick runs";
            EXPECT_EQ(group.HoldSeconds(), 0.0);
            EXPECT_LT(group.seconds, last - 2.5) << "fretting alone needs notes still pending";
        } else if (previous.HammerOn()) {
            EXPECT_GE(gap, 2 * kHitWindow) << "a strum while the struck hammer-on is still in the window";
        }
        if (previous.HammerOn() && group.HoldSeconds() > 0) {
            EXPECT_GE(gap, kMissLineAfterNote) << "the struck hammer-on passing the miss line ends the hold";
        }
        // Holds running over this note: it must not need a held fret or sit in a held lane.
        for (size_t h = g; h-- > 0;) {
            const Group& held = groups[h];
            if (held.HoldSeconds() <= 0)
                continue;
            if (group.seconds > held.seconds + held.HoldSeconds() + kTailGoneAfterEnd)
                continue;
            EXPECT_GT(group.LowestLane(), held.HighestLane()) << "note under a running hold of lane " << held.HighestLane();
            EXPECT_FALSE(group.HammerOn());
            EXPECT_EQ(group.HoldSeconds(), 0.0) << "a second hold would end the first";
        }
    }
    if (rules.lanes == 5) {
        EXPECT_EQ(lanesUsed.size(), 5u) << "hard uses every lane";
    }
}

struct Features {
    size_t notes = 0, chords = 0, hammerOns = 0, holds = 0;
};
Features Count(const std::vector<ChartNote>& records)
{
    Features f;
    f.notes = records.size();
    for (const Group& g : GroupByTime(records)) {
        f.chords += g.notes.size() > 1;
        f.hammerOns += g.HammerOn();
        f.holds += g.HoldSeconds() > 0;
    }
    return f;
}

class SongCharts : public testing::Test {
protected:
    void SetUp() override
    {
        if (!DataWasGenerated())
            GTEST_SKIP() << "the build was configured without generating the data";
        songs = ReadSongTable();
        ASSERT_FALSE(songs.empty());
    }
    std::vector<Song> songs;
};

TEST_F(SongCharts, FollowThePlayabilityRules)
{
    for (const Song& song : songs) {
        Features features[3];
        for (int d = 0; d < 3; ++d) {
            SCOPED_TRACE(song.chartPaths[d]);
            const auto records = ReadChart(DataPath(song.chartPaths[d]));
            ASSERT_TRUE(records) << "missing or malformed chart";
            CheckRules(*records, kDifficulties[d]);
            features[d] = Count(*records);
        }
        SCOPED_TRACE(song.id);
        EXPECT_LT(features[0].notes, features[1].notes) << "medium has more notes than easy";
        EXPECT_LT(features[1].notes, features[2].notes) << "hard has more notes than medium";
        EXPECT_GT(features[1].chords, 0u);
        EXPECT_GT(features[2].chords, 0u);
        EXPECT_GT(features[2].hammerOns, 0u);
        EXPECT_GT(features[2].holds, 0u);
    }
}

// The rise of a first difference's energy at time t: a plucked note starting at t makes the
// 14 ms after t far louder than the 22 ms before it.
double OnsetStrength(const std::vector<float>& music, double t)
{
    auto energy = [&](double from, double to) {
        const long begin = std::max(1L, std::lround(from * kRate));
        const long end = std::min(static_cast<long>(music.size()), std::lround(to * kRate));
        double sum = 0.0;
        for (long i = begin; i < end; ++i)
            sum += (music[i] - music[i - 1]) * (music[i] - music[i - 1]);
        return std::sqrt(sum / std::max(1L, end - begin));
    };
    return energy(t + 0.001, t + 0.015) / std::max(energy(t - 0.025, t - 0.003), 1e-5);
}

TEST_F(SongCharts, AgreeWithTheirMusic)
{
    MixerSession mixer;
    ASSERT_TRUE(mixer.Open());
    for (const Song& song : songs) {
        SCOPED_TRACE(song.musicPath);
        const auto music = DecodeMono(DataPath(song.musicPath));
        ASSERT_TRUE(music) << "the mixer cannot load the music";
        const double seconds = static_cast<double>(music->size()) / kRate;
        EXPECT_NEAR(seconds, song.seconds, 3.0) << "the song table's length";
        if (song.quest) {
            EXPECT_GE(seconds, 90.0);
            EXPECT_LE(seconds, 150.0);
        }
        for (const std::string& chartPath : song.chartPaths) {
            SCOPED_TRACE(chartPath);
            const auto records = ReadChart(DataPath(chartPath));
            ASSERT_TRUE(records && !records->empty());
            const std::vector<Group> groups = GroupByTime(*records);
            EXPECT_GE(groups.front().seconds, 1.0) << "the player needs a moment before the first note";
            double end = 0.0;
            std::vector<double> strengths;
            for (const Group& g : groups) {
                end = std::max(end, g.seconds + g.HoldSeconds());
                strengths.push_back(OnsetStrength(*music, g.seconds + kStrikeAfterChart));
            }
            EXPECT_LE(end, seconds - 0.5) << "notes after the music";
            EXPECT_GE(end, seconds - 10.0) << "long music after the last note";
            std::nth_element(strengths.begin(), strengths.begin() + strengths.size() / 2, strengths.end());
            EXPECT_GT(strengths[strengths.size() / 2], 3.0) << "notes do not start when their sound does";
        }
    }
}

} // namespace
