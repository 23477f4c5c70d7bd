// The replay file: what a run writes reads back the same, a damaged file is refused with the
// line and the fault, and the folder keeps each song's last and best run.
#include "app/Replay.h"
#include "app/ReplayRecorder.h"

#include "input/Guitar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

Replay SampleRun()
{
    Replay run;
    run.gameVersion = kGameVersion;
    run.chart = "Assets/Songs/Warmup_Easy.kzb";
    run.difficulty = "easy";
    run.audioOffsetMs = 40.0;
    run.videoOffsetMs = -12.5;
    run.result = {5950, 40, 2, 3, 95.2};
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

TEST(ReplayFile, NamesKeepToLettersDigitsAndDashes)
{
    Replay run = SampleRun();
    EXPECT_EQ(ReplayFileName(run, "best"), "Warmup_Easy-easy-best.replay");
    run.folder = "/songs/Band - Song (Live)/";
    run.difficulty = "expert";
    EXPECT_EQ(ReplayFileName(run, "last"), "Band_-_Song__Live_-expert-last.replay");
}

class ReplayFolderTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder.parent_path()); }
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

} // namespace
