/*
 * Builds small song folders on disk and checks what LoadSongFolder and FindChartFile make of them.
 * Charts come from the song writers, while audio files hold a single letter, as loading depends on
 * their names here and not on their sound. The fixture gives each test an empty folder, and tests
 * that run through a table of cases rewrite or clear the files between rows so that nothing
 * carries over. Covered are metadata, stems, the charter, the note delay, the choice of chart file
 * and the messages for folders that cannot be played.
 */
#include "songs/SongFolder.h"
#include "songs/SongWriters.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Owns one temporary folder per test. SetUp creates it and TearDown deletes it, also after a
// failed assertion.
class SongFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep test programs that run side by side out of each
        // other's folders.
        folder = fs::temp_directory_path() / ("bardwyn-songfolder-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed leaves its folder behind, and process ids come round again, so old
        // files are removed before the folder is made.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // A failed write is recorded as a failure but ends only this helper, not the test that called
    // it.
    void Write(const std::string& name, const std::string& bytes) { ASSERT_TRUE(songtest::WriteFile((folder / name).string(), bytes)); }

    fs::path folder;
};

TEST_F(SongFolderTest, ReadsMetadataChartAndStems)
{
    // The capital letter in the file name and in the section checks that neither is matched by
    // case.
    Write("Song.ini", "[Song]\nname = <color=#00FF00>Green</color> Song\nartist = Band\ndelay = 100\nhopo_frequency = 80\n");
    Write("notes.chart", songtest::ChartText(songtest::EveryNoteKindSong()));
    Write("guitar.ogg", "x");
    Write("song.opus", "x");
    Write("drums.ogg", "x");
    Write("drums_1.ogg", "x");
    Write("preview.ogg", "x");
    Write("cover.png", "x");
    const songs::SongFolderResult result = songs::LoadSongFolder(folder.string());
    ASSERT_TRUE(result.ok) << result.Message();
    const songs::SongFolder& song = result.song;
    EXPECT_EQ(song.summary.name, "Green Song");
    EXPECT_EQ(song.summary.artist, "Band");
    // Indexed by instrument, then difficulty, where 3 is Expert.
    EXPECT_EQ(song.summary.gemCounts[0][3], 15);
    EXPECT_EQ(song.summary.gemCounts[int(songs::Instrument::Bass)][3], 2);
    EXPECT_NE(song.summary.chartHash, 0u);
    // The "[end]" event lies at tick 4608, 1536 ticks after the change to 150 bpm at 12 s: 8 beats
    // of 0.4 s more make 15.2 s.
    EXPECT_NEAR(song.summary.lengthSeconds, 12.0 + 1536 / 192.0 * 0.4, 1e-9); // the [end] event
    // song.ini gives the delay in milliseconds, the rules hold seconds.
    EXPECT_DOUBLE_EQ(song.rules.delaySeconds, 0.1);
    EXPECT_EQ(song.rules.hopoFrequencyTicks, 80u);
    std::vector<std::string> stems;
    for (const songs::SongStem& stem : song.stems)
        stems.push_back(stem.name);
    // The order counts as well: "song" comes first although it was written after the guitar. The
    // preview and the cover picture are no stems.
    EXPECT_EQ(stems, (std::vector<std::string>{"song", "guitar", "drums_1"})); // single drums give way
}

TEST_F(SongFolderTest, TheCharterIsCharterElseFretsElseTheCharts)
{
    const struct {
        const char* ini;
        const char* charter;
    } cases[] = {
        {"charter = A\nfrets = B\n", "A"},
        {"frets = <b>B</b>\n", "B"},
        {"name = x\n", "Chart Charter"},
    };
    songtest::Song song = songtest::EveryNoteKindSong();
    std::string chart = songtest::ChartText(song);
    // Put in front of the Resolution line, the charter lands inside the [Song] section. It stays
    // in the chart for all rows, so the first two also show that song.ini wins over it.
    chart.insert(chart.find("  Resolution"), "  Charter = \"Chart Charter\"\n");
    Write("notes.chart", chart);
    Write("song.ogg", "x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        // Writing replaces the whole file, so no key of the row before is left.
        Write("song.ini", std::string("[song]\n") + c.ini);
        const songs::SongFolderResult result = songs::LoadSongFolder(folder.string());
        ASSERT_TRUE(result.ok) << result.Message();
        EXPECT_EQ(result.song.summary.charter, c.charter);
    }
}

TEST_F(SongFolderTest, TheNotesLieLaterByTheIniDelayElseByTheChartsOffset)
{
    const struct {
        const char* ini;    // song.ini, or none
        const char* offset; // the .chart's [Song] Offset line, or none
        // The expected result in seconds. The ini delay is in milliseconds and Offset already in
        // seconds, so 250 and 0.25 would mean the same. An Offset that is no number, or is as
        // large as 1e9, counts as 0.
        double delaySeconds;
    } cases[] = {
        {nullptr, nullptr, 0.0},
        {"delay = 250", nullptr, 0.25},
        {"delay = -120", nullptr, -0.12},
        {nullptr, "Offset = 0.56", 0.56},
        {nullptr, "Offset = -1.5", -1.5},
        {nullptr, "Offset = \"0.5\"", 0.5},
        {"delay = 100", "Offset = 0.56", 0.1}, // song.ini holds over the chart's metadata
        {"name = x", "Offset = 0.56", 0.56},
        {nullptr, "Offset = lots", 0.0},
        {nullptr, "Offset = 1e9", 0.0},
    };
    const songtest::Song song = songtest::EveryNoteKindSong();
    const std::string plain = songtest::ChartText(song);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ini ? c.ini : "-") + " / " + (c.offset ? c.offset : "-"));
        // Rows without an ini must not see the one of the row before; removing a file that is not
        // there is no error.
        fs::remove(folder / "song.ini");
        if (c.ini)
            Write("song.ini", std::string("[song]\n") + c.ini + "\n");
        // Starts from the untouched text each time, otherwise the Offset lines would pile up.
        std::string chart = plain;
        if (c.offset)
            chart.insert(chart.find("  Resolution"), std::string("  ") + c.offset + "\n");
        Write("notes.chart", chart);
        Write("song.ogg", "x");
        const songs::SongFolderResult result = songs::LoadSongFolder(folder.string());
        ASSERT_TRUE(result.ok) << result.Message();
        EXPECT_DOUBLE_EQ(result.song.rules.delaySeconds, c.delaySeconds);
        const songs::ChartSong& chartSong = result.song.chart;
        const auto notes = songs::ApplyNoteRules(chartSong, chartSong.Track(songs::Instrument::Guitar, songs::Difficulty::Expert),
                                                 result.song.rules);
        ASSERT_FALSE(notes.empty());
        // The delay must be added exactly once. The first Expert note is at tick 792, which is
        // 2.0625 s at 120 bpm, so a delay of 250 puts it at 2.3125 s.
        EXPECT_NEAR(notes.front().seconds, chartSong.tempo.Seconds(notes.front().tick) + c.delaySeconds, 1e-9);
    }
}

// The files are added from the least to the most preferred, and none is removed, so each new one
// has to win over all those before it. Written the other way round, the later checks would prove
// nothing.
TEST_F(SongFolderTest, PrefersNotesMidThenNotesChartThenForcedChart)
{
    Write("Other [N].chart", "x");
    Write("Other [Y].chart", "x");
    EXPECT_EQ(fs::path(songs::FindChartFile(folder.string())).filename(), "Other [Y].chart");
    Write("NOTES.CHART", "x");
    EXPECT_EQ(fs::path(songs::FindChartFile(folder.string())).filename(), "NOTES.CHART");
    Write("notes.mid", "x");
    EXPECT_EQ(fs::path(songs::FindChartFile(folder.string())).filename(), "notes.mid");
}

TEST_F(SongFolderTest, UnplayableFoldersNameTheFileAndTheReason)
{
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        // Empty when no single file is to blame; the message must then start with the folder's
        // path instead.
        std::string messageStart;
        const char* reason;
    } cases[] = {
        {"no chart", {{"song.ogg", "x"}}, "", "no notes.mid or notes.chart"},
        {"damaged midi", {{"notes.mid", "MThd"}, {"song.ogg", "x"}}, "notes.mid: ", "cut short"},
        {"chart without notes", {{"notes.chart", "[Song]\n{\n Resolution = 192\n}\n"}, {"song.ogg", "x"}}, "notes.chart: ", "no five-fret"},
        {"no audio", {{"notes.chart", songtest::ChartText(songtest::EveryNoteKindSong())}}, "", "no audio stem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftover audio or charts of the row before would make an incomplete folder complete.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& [name, bytes] : c.files)
            Write(name, bytes);
        const songs::SongFolderResult result = songs::LoadSongFolder(folder.string());
        EXPECT_FALSE(result.ok);
        const std::string message = result.Message();
        if (!c.messageStart.empty())
            EXPECT_EQ(message.rfind(c.messageStart, 0), 0u) << message;
        else
            EXPECT_EQ(message.rfind(folder.string(), 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    EXPECT_FALSE(songs::LoadSongFolder((folder / "missing").string()).ok);
}

} // namespace
