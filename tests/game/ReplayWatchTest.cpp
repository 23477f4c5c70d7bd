// A watched run's journal as the song asks for it: each fret change and strum once, at its
// own song time, in order; spells and pauses once judging has reached them; all again after
// a rewind.
#include "game/ReplayWatch.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    PlayEvent::Kind kind;
    int lane;
    double songTime;
};

void ExpectEvents(const std::vector<TimedPlayEvent>& events, const std::vector<Expected>& expected, const char* when)
{
    ASSERT_EQ(events.size(), expected.size()) << when;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].event.kind, expected[i].kind) << when << " " << i;
        if (expected[i].kind != PlayEvent::kStrum) {
            EXPECT_EQ(events[i].event.lane, expected[i].lane) << when << " " << i;
        }
        EXPECT_EQ(events[i].songTime, expected[i].songTime) << when << " " << i;
    }
}

Replay KeptRun()
{
    Replay run;
    run.inputs = {{1.0, DIK_A, ReplayInput::kDown}, {1.0, DIK_UP, ReplayInput::kTap},
                  {1.5, DIK_ESCAPE, ReplayInput::kTap}, // plays nothing: no fret, no strum
                  {1.5, DIK_G, ReplayInput::kTap},       // a fret tapped: down and up
                  {2.0, DIK_UP, ReplayInput::kUp},       // the strum's release: nothing
                  {2.5, DIK_A, ReplayInput::kUp}};
    run.spells = {{1.2, 2}, {3.0, 4}};
    run.pauses = {{1.9, 0.1}, {2.2, 30.0}, {2.3, 1.0}};
    return run;
}

TEST(ReplayWatchJournal, EachInputIsGivenOnceAtItsOwnTimeAsTheFretOrStrumItNames)
{
    CReplayWatch watch(KeptRun());
    EXPECT_TRUE(watch.PlayUntil(0.99).empty());
    ExpectEvents(watch.PlayUntil(1.0), {{PlayEvent::kFretDown, 0, 1.0}, {PlayEvent::kStrum, 0, 1.0}}, "up to 1.0");
    EXPECT_TRUE(watch.PlayUntil(1.0).empty()) << "given once";
    ExpectEvents(watch.PlayUntil(2.2), {{PlayEvent::kFretDown, 4, 1.5}, {PlayEvent::kFretUp, 4, 1.5}}, "up to 2.2");
    ExpectEvents(watch.PlayUntil(100.0), {{PlayEvent::kFretUp, 0, 2.5}}, "the rest");
    watch.Rewind();
    EXPECT_EQ(watch.PlayUntil(100.0).size(), 5u) << "all again from the start";
}

TEST(ReplayWatchJournal, SpellsAndPausesComeOnceJudgingHasReachedThemAndPausesShowBriefly)
{
    CReplayWatch watch(KeptRun());
    EXPECT_EQ(watch.TakeSpellDue(1.19), 0);
    EXPECT_EQ(watch.TakeSpellDue(1.2), 2);
    EXPECT_EQ(watch.TakeSpellDue(2.9), 0);
    EXPECT_EQ(watch.TakeSpellDue(5.0), 4);
    EXPECT_EQ(watch.TakeSpellDue(5.0), 0);

    EXPECT_FALSE(watch.TakePauseDue(1.8));
    // A late frame takes one due pause at a time, each shown within the bounds.
    const double shown[] = {CReplayWatch::kShortestShownPause, CReplayWatch::kLongestShownPause, 1.0};
    for (const double seconds : shown) {
        const std::optional<double> pause = watch.TakePauseDue(2.4);
        ASSERT_TRUE(pause);
        EXPECT_DOUBLE_EQ(*pause, seconds);
    }
    EXPECT_FALSE(watch.TakePauseDue(100.0));
    watch.Rewind();
    EXPECT_EQ(watch.TakeSpellDue(5.0), 2);
    EXPECT_TRUE(watch.TakePauseDue(5.0));
}

} // namespace
