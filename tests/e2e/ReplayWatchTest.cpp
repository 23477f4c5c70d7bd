// A run watched again from the free-play list, as a player reaches it: the warm-up played
// from the menus with misses, a healing spell and a pause; back on the list, R shows the run
// kept, and watching it plays the same run (the watcher's own keys play nothing) to the same
// figures on the result page, with no score kept and the list again after it.
#include "app/Replay.h"
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "quest/WorldMap.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SpellState.h"
#include "rhythm/TimingOffsets.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr int kWarmup = 3; // fourth on the free-play list

struct Figures {
    int score, hit, missed, longestStreak;
    double accuracy;
    bool operator==(const Figures&) const = default;
};

Figures RunFigures()
{
    const CPlayerStats& stats = CPlayerStats::Instance();
    return {stats.score, stats.notesHit, stats.notesMissed, stats.results.longestStreak, RunAccuracy(stats)};
}

std::ostream& operator<<(std::ostream& out, const Figures& f)
{
    return out << "score " << f.score << ", hit " << f.hit << ", missed " << f.missed << ", longest streak "
               << f.longestStreak << ", accuracy " << f.accuracy;
}

std::string KeptReplayText()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::ifstream in(std::string(data ? data : "") + "/bardwyn/replays/Warmup_Easy-easy-best.replay");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool OnList() { return TheGame().state == kStateWorldMap; }

// From start-up to the free-play list at Easy.
::testing::AssertionResult ToFreePlayList(GameSession& session)
{
    if (::testing::AssertionResult opened = session.Opened(); !opened)
        return opened;
    if (::testing::AssertionResult menu = steps::ToMainMenu(session); !menu)
        return menu;
    if (::testing::AssertionResult freePlay = steps::ChooseOn(session, 3, "Free Play"); !freePlay)
        return freePlay;
    if (::testing::AssertionResult easy = steps::ChooseOn(session, 7, "Easy"); !easy)
        return easy;
    if (!session.RunUntil(OnList, 5.0))
        return ::testing::AssertionFailure() << steps::Where();
    return ::testing::AssertionSuccess();
}

TEST(ReplayWatch, ARunWithMissesASpellAndAPauseWatchedFromTheListEndsWithTheSameFigures)
{
    GameSession session;
    ASSERT_TRUE(ToFreePlayList(session));
    CWorldMap& map = CWorldMap::Instance();
    while (map.selectedLevel != kWarmup)
        session.Tap(DIK_DOWN);
    EXPECT_FALSE(TheGame().ReplayHintShown()) << "no run kept yet";
    session.Tap(DIK_R);
    ASSERT_TRUE(TheGame().ReplayPageOpen());
    EXPECT_TRUE(TheGame().ReplayPageShown().Runs().empty()) << "no run kept yet";
    session.Tap(DIK_A);
    EXPECT_TRUE(TheGame().ReplayPageOpen()) << "nothing to watch";
    session.Tap(DIK_S);
    ASSERT_FALSE(TheGame().ReplayPageOpen());
    session.Tap(DIK_A);
    ASSERT_TRUE(steps::ConfirmLoadingPage(session));

    // The player: twenty notes hit, a healing spell, notes left to pass, a pause, the rest hit.
    const CPlayerStats& stats = CPlayerStats::Instance();
    session.SetAutoplay(true);
    ASSERT_TRUE(session.RunUntil([&] { return stats.notesHit >= 20; }, 30.0)) << steps::Where();
    const GLboolean depthTestInPlay = glIsEnabled(GL_DEPTH_TEST); // as a song's frame leaves it
    session.Tap(DIK_Q);
    EXPECT_TRUE(CSpellState::Instance().healing);
    session.SetAutoplay(false);
    ASSERT_TRUE(session.RunUntil([&] { return stats.notesMissed >= 3; }, 10.0)) << steps::Where();
    session.Tap(DIK_ESCAPE);
    ASSERT_TRUE(TheGame().noteTrack.IsPaused());
    for (int i = 0; i < 20; ++i)
        session.Frame();
    session.Tap(DIK_A); // Resume
    session.SetAutoplay(true);
    ASSERT_TRUE(steps::PlayToResult(session, 12, 60.0));
    const Figures played = RunFigures();
    EXPECT_GT(played.missed, 2);
    EXPECT_LT(played.longestStreak, played.hit);
    const std::string kept = KeptReplayText();
    EXPECT_NE(kept.find("\ncast "), std::string::npos) << kept.substr(0, 400);
    EXPECT_NE(kept.find(" healing\n"), std::string::npos);
    EXPECT_NE(kept.find("\npause "), std::string::npos);
    ASSERT_TRUE(steps::EnterInitials(session, {DIK_DOWN}));
    const std::vector<unsigned char> table = session.Data().Read("Assets/Songs/Warmup_Easy.hss");
    ASSERT_TRUE(steps::Choose(session, "World Map"));
    ASSERT_TRUE(session.RunUntil(OnList, 5.0)) << steps::Where();
    ASSERT_EQ(map.selectedLevel, kWarmup) << "the list comes back on the song played";
    session.Frame();
    EXPECT_TRUE(TheGame().ReplayHintShown()) << "the run just kept, under the song played";

    // The watcher: R shows the run (best and last at once), Confirm watches it. The watcher's
    // own strums and blue fret would miss, but the watched run plays.
    SongTimingOffsets() = {25.0, 10.0}; // the watcher's own, back after the watch
    session.Tap(DIK_R);
    ASSERT_TRUE(TheGame().ReplayPageOpen());
    const CReplayPage& page = TheGame().ReplayPageShown();
    ASSERT_EQ(page.Runs().size(), 1u);
    EXPECT_EQ(page.Runs()[0].which, "Best and last run");
    EXPECT_EQ(page.Runs()[0].run.result.score, played.score);
    session.SetAutoplay(false);
    session.Tap(DIK_A);
    ASSERT_TRUE(TheGame().WatchingReplay()) << steps::Where();
    ASSERT_EQ(TheGame().state, kStatePlaying);
    EXPECT_EQ(SongTimingOffsets().audioMs, 0.0) << "judged with the run's offsets";
    bool castSeen = false, pauseSeen = false, depthTestAsInPlay = true;
    ASSERT_TRUE(session.RunUntil(
        [&] {
            if (TheGame().state == kStatePlaying && session.FrameNumber() % 20 == 0) {
                session.Journal().Tap(session.FrameNumber() + 1, DIK_F);
                session.Journal().Tap(session.FrameNumber() + 1, DIK_UP);
            }
            castSeen = castSeen || CSpellState::Instance().healing;
            // The replay's label leaves depth testing as a song's frame does: the result
            // pages after it draw with it.
            if (TheGame().state == kStatePlaying && !TheGame().noteTrack.IsPaused())
                depthTestAsInPlay = depthTestAsInPlay && glIsEnabled(GL_DEPTH_TEST) == depthTestInPlay;
            pauseSeen = pauseSeen || TheGame().noteTrack.IsPaused();
            return TheGame().state == kStateMenu && session.MenuAt(12);
        },
        80.0))
        << steps::Where();
    EXPECT_TRUE(castSeen) << "the run's spell is cast";
    EXPECT_TRUE(pauseSeen) << "the run's pause is taken";
    EXPECT_TRUE(depthTestAsInPlay);
    EXPECT_EQ(RunFigures(), played);

    // No score is kept from a watched run, and the list comes back after it.
    session.Tap(DIK_A);
    ASSERT_TRUE(session.WaitForMenu(13));
    EXPECT_TRUE(CMenuSystem::Instance().initialsDone) << "no initials asked for";
    EXPECT_EQ(session.Data().Read("Assets/Songs/Warmup_Easy.hss"), table);
    EXPECT_EQ(KeptReplayText(), kept) << "a watched run keeps no replay";
    ASSERT_TRUE(steps::Choose(session, "World Map"));
    ASSERT_TRUE(session.RunUntil(OnList, 5.0)) << steps::Where();
    EXPECT_FALSE(TheGame().WatchingReplay());
    EXPECT_FALSE(TheGame().noteTrack.PlaysFromSource());
    EXPECT_EQ(SongTimingOffsets().audioMs, 25.0) << "the watcher's offsets again";
}

TEST(ReplayWatch, EscapeLeavesAWatchedRunForTheList)
{
    GameSession session;
    ASSERT_TRUE(ToFreePlayList(session));
    Replay run;
    run.gameVersion = kGameVersion;
    run.chart = "Assets/Songs/Warmup_Easy.kzb";
    run.inputs = {{5.0, DIK_UP, ReplayInput::kTap}};
    ASSERT_TRUE(TheGame().WatchReplay(run));
    ASSERT_TRUE(session.RunUntil([] { return TheGame().noteTrack.Clock() > 2.0f; }, 10.0));
    session.Tap(DIK_ESCAPE);
    ASSERT_TRUE(session.RunUntil(OnList, 2.0)) << steps::Where();
    EXPECT_FALSE(TheGame().WatchingReplay());
    EXPECT_TRUE(session.Data().WrittenFiles().empty()) << session.Data().WrittenFiles().front();

    run.chart = "Assets/Songs/Nowhere.kzb";
    EXPECT_FALSE(TheGame().WatchReplay(run));
    EXPECT_TRUE(OnList());
    ASSERT_FALSE(session.Messages().empty());
    EXPECT_NE(session.Messages().back().find("not among the songs of free play"), std::string::npos);
}

} // namespace
