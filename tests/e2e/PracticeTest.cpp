// Practice from the free-play list, as a player reaches it: P on the warm-up opens the
// practice page, its first section at 50 % is started, the autoplayer plays it. The part
// holds only its section's notes, runs at half speed with no battle, starts again when it is
// through, keeps no score and no replay, and the pause menu's World Map leaves it.
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "platform/Audio.h"
#include "quest/WorldMap.h"
#include "rhythm/PlayerStats.h"
#include "ui/MenuPages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int kWarmup = 3; // fourth on the free-play list

TEST(Practice, TheFirstSectionAtHalfSpeedLoopsWithoutBattleOrScoreAndWorldMapLeavesIt)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::ChooseOn(session, 3, "Free Play"));
    ASSERT_TRUE(steps::ChooseOn(session, 7, "Easy"));
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 5.0)) << steps::Where();
    for (int i = 0; i < kWarmup; ++i)
        session.Tap(DIK_DOWN);
    ASSERT_EQ(CWorldMap::Instance().selectedLevel, kWarmup);
    session.Tap(DIK_P);
    const CPracticePage& page = TheGame().PracticePage();
    ASSERT_TRUE(page.IsOpen());
    // From: Bars 1-8 already; To: back to Bars 1-8 (Left from the last); Speed: 75 % Left
    // five times to 50 %; then Start.
    session.Tap(DIK_DOWN);
    session.Tap(DIK_LEFT);
    session.Tap(DIK_DOWN);
    for (int i = 0; i < 5; ++i)
        session.Tap(DIK_LEFT);
    const PracticeRun run = page.Run();
    EXPECT_EQ(run.speedPercent, 50);
    EXPECT_EQ(run.fromMs, 0.0f);
    EXPECT_NEAR(run.toMs, 8 * 1935.484f - 50.0f, 1.0f) << "eight bars of 124 beats a minute, 4/4";
    session.Tap(DIK_DOWN);
    session.Tap(DIK_DOWN);
    EXPECT_EQ(page.SelectedLine(), CPracticePage::kStart);
    const int loadsBefore = TheGame().SongsLoaded();
    session.Tap(DIK_A);
    ASSERT_EQ(TheGame().state, kStatePlaying) << steps::Where();
    ASSERT_TRUE(TheGame().InPractice());
    EXPECT_EQ(TheGame().noteTrack.Speed(), 0.5);
    const int sectionNotes = TheGame().noteTrack.TotalNotes();
    EXPECT_GT(sectionNotes, 0);

    session.SetAutoplay(true);
    const CPlayerStats& stats = CPlayerStats::Instance();
    const int partyLife = stats.partyLife;
    // Eight bars (15.5 s) at half speed: 31 s of music, after a pre-roll of 6.8 s.
    ASSERT_TRUE(session.RunUntil([&] { return stats.notesHit == sectionNotes; }, 60.0)) << steps::Where();
    EXPECT_GT(TheGame().noteTrack.Clock(), 3.4 + 8 * 1.935 - 2.0) << "the section's notes are all in it";
    const double songClock = TheGame().noteTrack.Clock();
    EXPECT_EQ(stats.partyLife, partyLife) << "no battle";
    ASSERT_TRUE(session.RunUntil([&] { return TheGame().SongsLoaded() == loadsBefore + 2; }, 10.0))
        << "the section starts again";
    EXPECT_EQ(TheGame().state, kStatePlaying);
    EXPECT_LT(TheGame().noteTrack.Clock(), songClock);
    EXPECT_EQ(stats.notesHit, 0) << "a fresh pass";
    session.SetAutoplay(false);

    session.Tap(DIK_ESCAPE);
    ASSERT_TRUE(session.RunUntil([] { return TheGame().noteTrack.IsPaused(); }, 2.0));
    session.Tap(DIK_DOWN);
    session.Tap(DIK_DOWN);
    session.Tap(DIK_A); // World Map: in free play, its list
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 5.0)) << steps::Where();
    EXPECT_FALSE(TheGame().InPractice());
    EXPECT_TRUE(session.Data().WrittenFiles().empty()) << "no score kept: " << session.Data().WrittenFiles().front();
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(std::filesystem::exists(std::string(data) + "/bardwyn/replays")) << "no replay of a practice";
}

} // namespace
