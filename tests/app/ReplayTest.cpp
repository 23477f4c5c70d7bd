// The replay file: what a run writes reads back the same, a damaged file is refused with the
// line and the fault, and the folder keeps each song's last and best run.
#include "app/KeptReplays.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"

#include "input/Guitar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Builds one fixed run that the tests below take apart as text. They search for pieces such as
// "offsets 40 -12.5", "hit=40" and "at 4.173456789 Up", so a value changed here has to be changed
// there too. Folder, date, spells and pauses stay unset.
Replay SampleRun()
{
    Replay run;
    run.gameVersion = kGameVersion;
    run.chart = "Assets/Songs/Warmup_Easy.kzb";
    run.difficulty = "easy";
    run.audioOffsetMs = 40.0;
    run.videoOffsetMs = -12.5;
    // In the order of the result line: score=5950 hit=40 missed=2 streak=3 accuracy=95.2.
    run.result = {5950, 40, 2, 3, 95.2};
    // The times must not run backwards, or the parser refuses the text. A kDown or kUp input is
    // written with its word after the key, a kTap with the key alone, as in "at 4.173456789 Up".
    run.inputs = {{4.123456789, DIK_A, ReplayInput::kDown}, {4.173456789, DIK_UP, ReplayInput::kTap},
                  {4.2, DIK_A, ReplayInput::kUp}};
    return run;
}

TEST(ReplayFile, WhatARunWritesReadsBackTheSame)
{
    const Replay run = SampleRun();
    const std::string text = FormatReplay(run);
    EXPECT_TRUE(LooksLikeReplay(text));
    EXPECT_FALSE(LooksLikeReplay("0 A down\n"));
    std::string error;
    const std::optional<Replay> read = ParseReplay(text, error);
    ASSERT_TRUE(read) << error;
    // The literal pins kGameVersion: when that changes, this line and the "game 1.0.0" searched
    // for in the damaged texts change with it.
    EXPECT_EQ(read->gameVersion, "1.0.0");
    EXPECT_EQ(read->chart, run.chart);
    EXPECT_TRUE(read->folder.empty());
    EXPECT_EQ(read->difficulty, "easy");
    EXPECT_EQ(read->audioOffsetMs, 40.0);
    EXPECT_EQ(read->videoOffsetMs, -12.5);
    EXPECT_EQ(read->result, run.result);
    ASSERT_EQ(read->inputs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(read->inputs[i].songTime, run.inputs[i].songTime, 1e-9) << i;
        EXPECT_EQ(read->inputs[i].key, run.inputs[i].key) << i;
        EXPECT_EQ(read->inputs[i].action, run.inputs[i].action) << i;
    }

    Replay folder = run;
    folder.folder = "/home/me/songs/My Song #2"; // spaces and a '#' stay in the name
    const std::optional<Replay> folderRead = ParseReplay(FormatReplay(folder), error);
    ASSERT_TRUE(folderRead) << error;
    EXPECT_EQ(folderRead->folder, folder.folder);
}

TEST(ReplayFile, ADamagedReplayIsRefusedWithItsLineAndFault)
{
    const std::string good = FormatReplay(SampleRun());
    // Each damaged text is a copy of the good one with one piece exchanged. If the piece is not
    // found, find gives npos and std::string::replace throws out_of_range, so a search string gone
    // stale fails the test instead of passing the good text on.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"cut in a line", good.substr(0, good.find("hit=")), "line 6: expected result"},
        {"cut after an input", good.substr(0, good.find("at 4.2")), "cut short"},
        {"cut before its end line", good.substr(0, good.find("end ")), "cut short"},
        {"an input lost", replaced("at 4.173456789 Up\n", ""), "another number of inputs"},
        {"text after the end", good + "at 5 A down\n", "after the end"},
        {"another file", "0 A down\n", "line 1: not a replay"},
        {"no version", replaced("game 1.0.0", "gamer 1"), "line 2: expected the game's version"},
        {"an unknown key", replaced("4.200000000 A up", "4.2 Banana up"), "line 9: expected at SECONDS KEY"},
        {"a time that is no number", replaced("4.200000000 A", "4.2x A"), "line 9"},
        {"a negative time", replaced("4.200000000 A", "-1 A"), "line 9"},
        {"time running back", replaced("4.200000000 A", "4.0 A"), "line 9: an event before"},
        {"an unknown difficulty", replaced("difficulty easy", "difficulty insane"), "line 4: unknown difficulty"},
        {"offsets out of range", replaced("offsets 40 -12.5", "offsets 4000 0"), "line 5: offsets"},
        {"a damaged result", replaced("hit=40", "hit=forty"), "line 6: expected result"},
        {"no song", replaced("song chart Assets/Songs/Warmup_Easy.kzb\n", ""), "names no song"},
        {"an unknown line", replaced("difficulty easy", "speed 75"), "line 4: not understood"},
        {"empty", "", "not a replay"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayFile, SpellsPausesAndTheDateRunInSongTimeAmongTheInputsAndReadBack)
{
    Replay run = SampleRun();
    run.played = "2026-12-21 09:12";
    // Spell 1 is written as healing, 2 as damage and 4 as defence. The second cast shares its time
    // with the last input, and the pause below shares its time with the second input, which puts
    // the order at equal times to the test.
    run.spells = {{4.15, 1}, {4.2, 4}};
    run.pauses = {{4.173456789, 2.5}};
    const std::string text = FormatReplay(run);
    EXPECT_EQ(text.substr(0, text.find('\n')), "bardwyn-replay 2");
    const std::string events = text.substr(text.find("at "));
    // Inputs, casts and pauses are merged by song time. Times have nine decimals, pause lengths
    // three, and the end line counts all events: 3 inputs, 2 casts and 1 pause make 6.
    EXPECT_EQ(events, "at 4.123456789 A down\n"
                      "cast 4.150000000 healing\n"
                      "at 4.173456789 Up\n"
                      "pause 4.173456789 2.500\n"
                      "at 4.200000000 A up\n"
                      "cast 4.200000000 defence\n"
                      "end 6\n")
        << "at one time the inputs first";
    EXPECT_NE(text.find("\nplayed 2026-12-21 09:12\n"), std::string::npos);
    std::string error;
    const std::optional<Replay> read = ParseReplay(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->played, run.played);
    ASSERT_EQ(read->spells.size(), 2u);
    EXPECT_EQ(read->spells[0].spell, 1);
    EXPECT_EQ(read->spells[1].spell, 4);
    EXPECT_DOUBLE_EQ(read->spells[1].songTime, 4.2);
    ASSERT_EQ(read->pauses.size(), 1u);
    EXPECT_NEAR(read->pauses[0].songTime, 4.173456789, 1e-9);
    EXPECT_DOUBLE_EQ(read->pauses[0].seconds, 2.5);
    EXPECT_EQ(read->inputs.size(), 3u);
}

TEST(ReplayFile, AnEarlierGamesReplayReadsAsARunWithoutSpellsPausesOrDate)
{
    const std::string first = "bardwyn-replay 1\ngame 1.0.0\nsong chart Assets/Songs/Warmup_Easy.kzb\n"
                              "difficulty easy\noffsets 0 0\nresult score=50 hit=1 missed=0 streak=1 accuracy=100.0\n"
                              "at 5.0 Up\nend 1\n";
    std::string error;
    const std::optional<Replay> read = ParseReplay(first, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->inputs.size(), 1u);
    EXPECT_TRUE(read->spells.empty());
    EXPECT_TRUE(read->pauses.empty());
    EXPECT_TRUE(read->played.empty());
    // Its lines are the first version's only.
    std::string withCast = first;
    withCast.replace(withCast.find("at 5.0"), 0, "cast 4.0 healing\n");
    EXPECT_FALSE(ParseReplay(withCast, error));
    EXPECT_NE(error.find("line 7: not understood"), std::string::npos) << error;
}

TEST(ReplayFile, ADamagedSpellPauseOrDateIsRefusedWithItsLine)
{
    Replay run = SampleRun();
    run.played = "2026-12-21 09:12";
    run.spells = {{4.15, 2}};
    run.pauses = {{4.18, 1.0}};
    const std::string good = FormatReplay(run);
    std::string goodError;
    // Without this, a fault in the undamaged text could account for the refusals below.
    ASSERT_TRUE(ParseReplay(good, goodError)) << goodError;
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::pair<std::string, const char*> cases[] = {
        {replaced("cast 4.150000000 damage", "cast 4.15 lightning"), "line 9: expected cast"},
        {replaced("cast 4.150000000 damage", "cast 4.15"), "line 9: expected cast"},
        {replaced("cast 4.150000000", "cast 3.0"), "line 9: an event before"},
        {replaced("pause 4.180000000 1.000", "pause 4.18 -1"), "line 11: expected pause"},
        {replaced("pause 4.180000000 1.000", "pause 4.18 1e9"), "line 11: expected pause"},
        {replaced("pause 4.180000000", "pause 4.1"), "line 11: an event before"},
        {replaced("played 2026-12-21 09:12", "played yesterday"), "line 6: expected played"},
        {replaced("played 2026-12-21 09:12", "played 2026-12-21 9:12"), "line 6: expected played"},
        {replaced("end 5", "end 3"), "another number"},
        {replaced("bardwyn-replay 2", "bardwyn-replay 3"), "line 1: not a replay"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(ParseReplay(text, error)) << expected;
        EXPECT_NE(error.find(expected), std::string::npos) << expected << ": " << error;
    }
}

TEST(ReplayFile, TheAccuracyKeptIsTheOneTheResultPagesPrint)
{
    // Notes hit of all notes: 154 of 160 is 96.25 %, which the pages print as 96.2.
    const std::pair<int, int> runs[] = {{154, 160}, {35, 40}, {2, 3}, {1, 8}, {160, 160}, {0, 7}, {999, 1000}};
    for (const auto& [hit, total] : runs) {
        const double percent = 100.0 * hit / total;
        char printed[16], kept[16];
        std::snprintf(printed, sizeof printed, "%.1f", percent);
        Replay run = SampleRun();
        // 96.25 has an exact binary value, so it is a true tie: "%.1f" goes to the even digit and
        // prints 96.2, while rounding 962.5 away from zero would keep 96.3. ReplayAccuracy has to
        // side with the printed text.
        run.result.accuracy = ReplayAccuracy(percent);
        std::snprintf(kept, sizeof kept, "%.1f", run.result.accuracy);
        EXPECT_STREQ(kept, printed) << hit << " of " << total;
        std::string error;
        const std::optional<Replay> read = ParseReplay(FormatReplay(run), error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->result, run.result) << "read back the same, so a watched run compares equal";
    }
}

TEST(ReplayFile, NamesKeepToLettersDigitsAndDashes)
{
    Replay run = SampleRun();
    EXPECT_EQ(ReplayFileName(run, "best"), "Warmup_Easy-easy-best.replay");
    // A set folder decides the name even though the run still carries its chart.
    run.folder = "/songs/Band - Song (Live)/";
    run.difficulty = "expert";
    const std::string name = ReplayFileName(run, "last");
    EXPECT_EQ(name.rfind("Band_-_Song__Live_-", 0), 0u) << name;
    // Only the length counts here: 12345678 holds the place of eight characters that differ with
    // the folder's path.
    EXPECT_EQ(name.size(), std::string("Band_-_Song__Live_-12345678-expert-last.replay").size()) << name;
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_."),
              std::string::npos) << name;
    Replay sameFolder = run;
    sameFolder.folder = "/songs/Band - Song (Live)";
    EXPECT_EQ(ReplayFileName(sameFolder, "last"), name) << "a trailing slash names the same folder";
    Replay otherPack = run;
    otherPack.folder = "/other pack/Band - Song (Live)/";
    EXPECT_NE(ReplayFileName(otherPack, "last"), name) << "folders of one name are told apart";
}

// Each test writes real replay files, and Read looks for the names that SampleRun's song gets at
// easy. The folder is not made here: the first finished run has to make it.
class ReplayFolderTest : public ::testing::Test {
protected:
    // Tests of one process share this path, so files left behind would count as last or best runs
    // in the next test.
    void TearDown() override { std::filesystem::remove_all(folder.parent_path()); }
    // A missing file gives an empty string, so a search in it finds nothing and the expectation
    // fails.
    std::string Read(const char* which) const
    {
        std::ifstream in(folder / ("Warmup_Easy-easy-" + std::string(which) + ".replay"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A run of one strum with the score given.
    bool Run(int score, double accuracy)
    {
        // The sample supplies the song and difficulty, but its three inputs do not reach the file.
        // What is kept are the two events recorded next, written as "at 5.000000000 Up" and "at
        // 5.500000000 D down".
        recorder.Begin(SampleRun());
        recorder.Record(PlayEvent{PlayEvent::kStrum, 0, 0}, 5.0);
        recorder.Record(PlayEvent{PlayEvent::kFretDown, 2, 0}, 5.5);
        return recorder.Finish({score, 1, 0, 1, accuracy}, folder.string());
    }
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bardwyn-replays-" + std::to_string(getpid())) / "bardwyn" / "replays";
    CReplayRecorder recorder;
};

TEST_F(ReplayFolderTest, EveryRunIsTheLastAndOnlyABetterOneTheBest)
{
    ASSERT_TRUE(Run(500, 90.0)); // the folder is made
    EXPECT_NE(Read("best").find("score=500"), std::string::npos);
    EXPECT_NE(Read("last").find("at 5.000000000 Up\nat 5.500000000 D down\nend 2\n"), std::string::npos)
        << "the run's own inputs, not the sample's";
    struct Step {
        int score;
        double accuracy;
        const char* best;
    };
    // Score decides first and accuracy only breaks a tie. Starting from 500 at 90.0, a 400 at 99.0
    // is no better, 500 at 80.0 loses the tie, 500 at 95.0 wins it, and 700 at 10.0 wins on score
    // alone. The last run is replaced by each of them.
    const Step steps[] = {{400, 99.0, "score=500"}, {500, 80.0, "score=500 hit=1 missed=0 streak=1 accuracy=90.0"},
                          {500, 95.0, "accuracy=95.0"}, {700, 10.0, "score=700"}};
    for (const Step& step : steps) {
        ASSERT_TRUE(Run(step.score, step.accuracy));
        EXPECT_NE(Read("last").find("score=" + std::to_string(step.score)), std::string::npos) << step.score;
        EXPECT_NE(Read("best").find(step.best), std::string::npos) << step.score << " " << step.accuracy;
    }
    EXPECT_FALSE(recorder.Recording()) << "a finished run is over";
    std::string why;
    recorder.Begin(SampleRun());
    EXPECT_FALSE(recorder.Finish({1, 1, 0, 1, 1.0}, "", &why));
    EXPECT_NE(why.find("XDG_DATA_HOME"), std::string::npos) << why;
}

TEST_F(ReplayFolderTest, TheKeptRunsOfASongAreItsOwnBestThenLastAtEachDifficulty)
{
    // The chart alone identifies the song; the difficulties are passed beside it and set the order
    // of the answer.
    Replay song;
    song.chart = SampleRun().chart;
    const std::vector<std::string> difficulties = {"easy", "medium"};
    EXPECT_TRUE(KeptReplaysOf(song, difficulties, folder.string()).empty()) << "no folder yet";
    EXPECT_TRUE(KeptReplaysOf(song, difficulties, "").empty());

    ASSERT_TRUE(Run(500, 90.0));
    std::vector<KeptReplay> kept = KeptReplaysOf(song, difficulties, folder.string());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].which, "Best and last run") << "the one run is both";
    EXPECT_EQ(kept[0].run.result.score, 500);
    EXPECT_EQ(kept[0].run.inputs.size(), 2u);

    ASSERT_TRUE(Run(300, 90.0));
    Replay medium = SampleRun();
    medium.difficulty = "medium";
    recorder.Begin(medium);
    ASSERT_TRUE(recorder.Finish({800, 1, 0, 1, 100.0}, folder.string()));
    kept = KeptReplaysOf(song, difficulties, folder.string());
    ASSERT_EQ(kept.size(), 3u);
    const std::pair<std::string, int> expected[] = {{"Best run", 500}, {"Last run", 300}, {"Best and last run", 800}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(kept[i].which, expected[i].first) << i;
        EXPECT_EQ(kept[i].run.result.score, expected[i].second) << i;
    }
    EXPECT_EQ(kept[2].run.difficulty, "medium");

    // Another song of the same file name (a chart of that name in another folder) is not this
    // song's; a damaged file is passed over.
    Replay other = SampleRun();
    // Both charts lead to the same file name, so the name cannot tell whose run it is; the chart
    // written inside the file has to match too.
    other.chart = "Elsewhere/Warmup_Easy.kzb";
    EXPECT_EQ(ReplayFileName(other, "best"), ReplayFileName(SampleRun(), "best"));
    EXPECT_TRUE(KeptReplaysOf(other, difficulties, folder.string()).empty());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // folder is read. Its game line has no version, which the parser refuses; the best run's file
    // is not affected.
    std::ofstream(folder / "Warmup_Easy-easy-last.replay") << "bardwyn-replay 2\ngame";
    kept = KeptReplaysOf(song, {"easy"}, folder.string());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].which, "Best run");
}

TEST_F(ReplayFolderTest, SongFoldersOfOneNameKeepTheirOwnRuns)
{
    Replay first = SampleRun();
    // With no chart, the folder is the song. Both folders end in Intro, so the file names differ
    // only in the eight characters that depend on the whole path.
    first.chart.clear();
    first.folder = "/library/pack one/Intro";
    Replay second = first;
    second.folder = "/library/pack two/Intro";
    const auto finish = [this](const Replay& song, int score) {
        recorder.Begin(song);
        return recorder.Finish({score, 1, 0, 1, 50.0}, folder.string());
    };
    ASSERT_TRUE(finish(first, 900));
    ASSERT_TRUE(finish(second, 100)); // worse than the other song's best: still its own best
    for (const auto& [song, score] : {std::pair{first, 900}, std::pair{second, 100}}) {
        const std::vector<KeptReplay> kept = KeptReplaysOf(song, {"easy"}, folder.string());
        ASSERT_EQ(kept.size(), 1u) << song.folder;
        EXPECT_EQ(kept[0].which, "Best and last run") << song.folder;
        EXPECT_EQ(kept[0].run.result.score, score) << song.folder;
    }
}

} // namespace
