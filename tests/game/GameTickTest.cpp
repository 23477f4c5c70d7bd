/*
 * Checks single ticks of a CGame on a clock that moves only when a test advances it, so frame
 * lengths can be compared with known values. The tests build their own games, but the current page
 * is global, so the fixture sets it back to 3 after each test.
 */
#include "game/Game.h"
#include "platform/Clock.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"

#include <gtest/gtest.h>

namespace {

class ManualClock : public ::testing::Test {
protected:
    void SetUp() override { platform::UseManualClock(true); }
    void TearDown() override
    {
        platform::UseManualClock(false);
        g_currentPage = 3;
    }
};

TEST_F(ManualClock, TickMeasuresSecondsSincePreviousTick)
{
    CGame game;
    g_currentPage = 0;
    platform::AdvanceManualClock(0.25);
    ASSERT_TRUE(game.Tick());
    EXPECT_NEAR(game.LastFrameSeconds(), 0.25f, 1e-4);
    platform::AdvanceManualClock(0.016);
    ASSERT_TRUE(game.Tick());
    // Only the time since the last tick counts: 0.016 and not 0.266.
    EXPECT_NEAR(game.LastFrameSeconds(), 0.016f, 1e-4);
}

TEST_F(ManualClock, RestartedTimerHidesALongPause)
{
    CGame game;
    g_currentPage = 0;
    platform::AdvanceManualClock(12.0); // a long level load
    // Drops the 12 s already gathered, so the tick reports 0.004 s and not 12.004 s.
    game.RestartFrameTimer();
    platform::AdvanceManualClock(0.004);
    ASSERT_TRUE(game.Tick());
    EXPECT_NEAR(game.LastFrameSeconds(), 0.004f, 1e-4);
}

TEST_F(ManualClock, QuitPageIsTheOnlyWayTickReturnsFalse)
{
    CGame game;
    g_currentPage = kPageQuit;
    CMenuSystem::Instance().exitRequested = true; // "EXIT" hands back with the quit page
    EXPECT_FALSE(game.Tick());
}

TEST_F(ManualClock, OneTickStatesHandOverAsTheTableSays)
{
    struct Case {
        int from;
        int to;
    };
    const Case cases[] = {
        {kStateVictory, kStateMenu},
        {kStateDefeat, kStateMenu},
        {kStateCreditsStart, kStateCredits},
        {kStateCreditsEnd, kStateMenu},
    };
    for (const Case& c : cases) {
        // A new game for each row, so nothing one hand-over sets on the object reaches the next.
        CGame game;
        game.state = c.from;
        ASSERT_TRUE(game.Tick());
        EXPECT_EQ(game.state, c.to) << "from " << c.from;
    }
}

TEST_F(ManualClock, LoadRequestEntersLoadingAtTheEndOfTheTick)
{
    CGame game;
    g_currentPage = 8;
    game.loadRequested = true;
    ASSERT_TRUE(game.Tick());
    EXPECT_EQ(game.state, kStateLoading);
}

} // namespace
