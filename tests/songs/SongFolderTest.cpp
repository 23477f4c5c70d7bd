#include "songs/SongFolder.h"
#include "songs/SongWriters.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class SongFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("bardwyn-songfolder-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    void Write(const std::string& name, const std::string& bytes) { ASSERT_TRUE(songtest::WriteFile((folder / name).string(), bytes)); }

    fs::path folder;
};

TEST_F(SongFolderTest, ReadsMetadataChartAndStems)
{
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
    EXPECT_EQ(song.summary.gemCounts[0][3], 15);
    EXPECT_EQ(song.summary.gemCounts[int(songs::Instrument::Bass)][3], 2);
    EXPECT_NE(song.summary.chartHash, 0u);
    EXPECT_NEAR(song.summary.lengthSeconds, 12.0 + 1536 / 192.0 * 0.4, 1e-9); // the [end] event
    EXPECT_DOUBLE_EQ(song.rules.delaySeconds, 0.1);
    EXPECT_EQ(song.rules.hopoFrequencyTicks, 80u);
    std::vector<std::string> stems;
    for (const songs::SongStem& stem : song.stems)
        stems.push_back(stem.name);
    EXPECT_EQ(stems, (std::vector<std::string>{"song", "guitar", "drums_1"})); // single drums give way
}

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
