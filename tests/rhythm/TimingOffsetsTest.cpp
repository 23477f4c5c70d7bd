// The machine's latencies in the song's timing: the audio offset moves the whole hit window by
// its amount against the music as it is mixed (the player plays to what he hears), the video
// offset draws the notes that far ahead and leaves judging alone.
#include "ScriptedPlay.h"

#include "rhythm/TimingOffsets.h"

namespace {

using namespace notetracktest;

class TimingOffsetsTest : public ScriptedPlayTest {
protected:
    void TearDown() override
    {
        SongTimingOffsets() = {};
        ScriptedPlayTest::TearDown();
    }

    // One green note at 500 ms (the music plays by then), fretted early and strummed strumAt
    // seconds after its on-time moment as the music is mixed.
    bool StrumHits(double strumAt)
    {
        const Outcome outcome = Play({{0, 500.0f, 0, 0}},
                                     {{500.0f, -0.2, SDL_SCANCODE_A, true},
                                      {500.0f, strumAt, kUp, true},
                                      {500.0f, strumAt + 0.02, kUp, false},
                                      {500.0f, strumAt + 0.04, SDL_SCANCODE_A, false}},
                                     60.0);
        return outcome.hit == 1;
    }
};

TEST_F(TimingOffsetsTest, TheAudioOffsetMovesTheHitWindowByItsAmount)
{
    struct Case {
        double audioMs;
        double strumAt; // seconds after the note's on-time moment in the mixed music
        bool hit;
    };
    // The window is 106.7 ms either side of the moment the player hears the note.
    const Case cases[] = {
        {0, 0.100, true},   {0, 0.115, false},   {0, -0.100, true},   {0, -0.115, false},
        {50, 0.050, true},  {50, 0.150, true},   {50, 0.165, false},  {50, -0.050, true}, {50, -0.065, false},
        {-30, -0.130, true}, {-30, 0.070, true}, {-30, 0.085, false},
    };
    for (const Case& c : cases) {
        SongTimingOffsets() = {c.audioMs, 0.0};
        EXPECT_EQ(StrumHits(c.strumAt), c.hit) << "audio offset " << c.audioMs << " ms, strum " << c.strumAt << " s";
    }
}

TEST_F(TimingOffsetsTest, TheVideoOffsetDrawsNotesAheadAndLeavesJudgingAlone)
{
    for (const double videoMs : {0.0, 40.0, -25.0}) {
        SongTimingOffsets() = {0.0, videoMs};
        Load({{0, 500.0f, 0, 0}});
        const double onTime = OnTime(500.0f);
        while (track->Clock() < onTime - 0.3)
            Step(0.01f);
        const double ahead = onTime - track->Clock();
        // Seen videoMs after it is drawn: drawn where the note is videoMs later.
        EXPECT_NEAR(track->ActiveNotes().front()->y, kOnTimeY + 3.0 * (ahead - videoMs * 0.001), 1e-4) << videoMs;
    }
    SongTimingOffsets() = {0.0, 100.0};
    EXPECT_TRUE(StrumHits(0.100));
    EXPECT_FALSE(StrumHits(0.115));
}

} // namespace
