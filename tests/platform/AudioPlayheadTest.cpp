/*
 * Checks how a playhead turns elapsed clock time into milliseconds through start, pause, finish
 * and stop. The fixture puts the clock under manual control, so time passes only when a test
 * advances it and positions can be compared exactly. The last test swaps clocks on purpose.
 */
#include "platform/AudioPlayhead.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

class AudioPlayheadTest : public ::testing::Test {
protected:
    void SetUp() override { platform::UseManualClock(true); }
    void TearDown() override { platform::UseManualClock(false); }
    platform::AudioPlayhead playhead;
};

TEST_F(AudioPlayheadTest, StreamOfUnknownLengthHoldsWhereTheMixerEndedIt)
{
    playhead.Start(0, false, false);
    platform::AdvanceManualClock(4.321);
    EXPECT_EQ(playhead.PositionMs(), 4321u);
    playhead.Finish();
    EXPECT_FALSE(playhead.IsActive());
    platform::AdvanceManualClock(10.0);
    EXPECT_EQ(playhead.PositionMs(), 4321u);
    playhead.SetPaused(false); // a resume after the end does not restart the clock
    platform::AdvanceManualClock(1.0);
    EXPECT_EQ(playhead.PositionMs(), 4321u);
    // Finish holds the position; Stop takes it back to 0.
    playhead.Stop();
    EXPECT_EQ(playhead.PositionMs(), 0u);
}

TEST_F(AudioPlayheadTest, StartedPausedWaitsForTheResume)
{
    playhead.Start(10000, false, true);
    platform::AdvanceManualClock(3.0);
    EXPECT_EQ(playhead.PositionMs(), 0u);
    playhead.SetPaused(true); // pausing twice changes nothing
    playhead.SetPaused(false);
    platform::AdvanceManualClock(0.125);
    // Resuming while already running must keep the 125 ms; the 3 s spent paused do not count.
    playhead.SetPaused(false);
    EXPECT_EQ(playhead.PositionMs(), 125u);
}

TEST_F(AudioPlayheadTest, ClockSteppingBackNeverGivesANegativePosition)
{
    platform::UseManualClock(false);
    playhead.Start(0, false, false);
    platform::UseManualClock(true);
    // The start was taken from the real clock, and this step puts the manual clock behind it.
    platform::AdvanceManualClock(-5.0);
    EXPECT_EQ(playhead.PositionMs(), 0u);
}

} // namespace
