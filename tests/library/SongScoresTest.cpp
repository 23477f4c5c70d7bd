// The song scores: the best five per song and difficulty with accuracy, a save that cannot
// half happen, and a damaged file set aside rather than lost.
#include "library/LibraryFixtures.h"
#include "library/SongScores.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using library::SongScore;
using librarytest::CTempFolder;

TEST(SongScores, KeepTheBestFivePerSongAndDifficultyAcrossRuns)
{
    CTempFolder temp;
    const std::string path = (temp.path / "scores" / "songs.sqlite").string();
    {
        library::CSongScores scores;
        ASSERT_TRUE(scores.Open(path));
        ASSERT_TRUE(scores.ReplaceTop(7, 2, {{100, 0.5, "AAA"}, {900, 0.9, "BOB"}, {300, 0.6, "C'D"}, {5, 0.1, "x"},
                                             {6, 0.1, "y"}, {7, 0.1, "z"}}));
        ASSERT_TRUE(scores.ReplaceTop(7, 3, {{50, 1.0, "EXP"}}));
        ASSERT_TRUE(scores.ReplaceTop(8, 0, {{2000, 0.25, "OTH"}}));
    }
    library::CSongScores scores;
    ASSERT_TRUE(scores.Open(path));
    EXPECT_EQ(scores.Top(7, 2), (std::vector<SongScore>{{900, 0.9, "BOB"}, {300, 0.6, "C'D"}, {100, 0.5, "AAA"},
                                                        {7, 0.1, "z"}, {6, 0.1, "y"}}));
    EXPECT_EQ(scores.Top(7, 1), std::vector<SongScore>{});
    const auto best = scores.BestOfEverySong();
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best.at(7).score, 900u);
    EXPECT_EQ(best.at(7).difficulty, 2);
    EXPECT_DOUBLE_EQ(best.at(7).accuracy, 0.9);
    EXPECT_EQ(best.at(8).score, 2000u);
    // The chart hash is 64 bits: one above the signed range is its own song.
    ASSERT_TRUE(scores.ReplaceTop(0xFFFFFFFFFFFFFFF0ull, 0, {{1, 1.0, "BIG"}}));
    EXPECT_EQ(scores.Top(0xFFFFFFFFFFFFFFF0ull, 0).size(), 1u);
}

TEST(SongScores, AProcessEndedInTheMiddleOfASaveLeavesTheScoresBefore)
{
    CTempFolder temp;
    const std::string path = (temp.path / "songs.sqlite").string();
    {
        library::CSongScores scores;
        ASSERT_TRUE(scores.Open(path));
        ASSERT_TRUE(scores.ReplaceTop(1, 1, {{500, 0.8, "OLD"}}));
    }
    // A child process writes half a save to the file itself (a one-page cache spills it) and
    // ends without committing, as a crash would.
    const pid_t child = ::fork();
    if (child == 0) {
        library::CSqliteDatabase db;
        const bool ok = db.Open(path) && db.Execute("PRAGMA cache_size=1; BEGIN; DELETE FROM scores;"
                                                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                                                    " INSERT INTO scores SELECT 9, 0, i, i, 0.5, 'NEW' FROM n;");
        ::_exit(ok ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(std::filesystem::exists(path + "-journal")) << "the save was cut off in the middle";
    library::CSongScores again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.Top(1, 1), (std::vector<SongScore>{{500, 0.8, "OLD"}}));
    EXPECT_TRUE(again.Top(9, 0).empty());
}

TEST(SongScores, ADamagedFileIsSetAsideAndNewScoresStart)
{
    CTempFolder temp;
    const std::string path = (temp.path / "songs.sqlite").string();
    librarytest::WriteText(path, std::string(4096, '\x5a'));
    library::CSongScores scores;
    ASSERT_TRUE(scores.Open(path));
    EXPECT_TRUE(scores.Top(1, 1).empty());
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    EXPECT_EQ(std::filesystem::file_size(path + ".damaged"), 4096u);
    EXPECT_TRUE(scores.ReplaceTop(1, 1, {{1, 1.0, "NEW"}}));
}

} // namespace
