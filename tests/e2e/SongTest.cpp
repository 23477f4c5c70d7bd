// Songs outside the quest: free play chosen in the menus and won whole by the autoplayer of
// --autoplay, and the pause menu's three actions in a song started with --play.
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "media/SoundManager.h"
#include "quest/WorldMap.h"
#include "rhythm/PlayerStats.h"
#include "ui/MenuPages.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWarmup = 3; // the 30-second warm-up of the free-play list

bool Playing() { return TheGame().state == kStatePlaying; }
bool OnWorldMap() { return TheGame().state == kStateWorldMap; }

TEST(FreePlay, AWholeSongWonByTheAutoplayerKeepsItsHighScoreAndNoQuestSave)
{
    AppOptions options = GameSession::WindowedOptions();
    options.autoplay = true;
    GameSession session(options);
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::ChooseOn(session, 3, "Free Play"));
    ASSERT_TRUE(steps::ChooseOn(session, 7, "Easy"));
    ASSERT_TRUE(session.RunUntil(OnWorldMap, 5.0)) << steps::Where();
    CWorldMap& map = CWorldMap::Instance();
    EXPECT_TRUE(map.freePlay);
    EXPECT_EQ(map.Levels().size(), 6u);
    while (map.selectedLevel != kWarmup)
        session.Tap(DIK_DOWN);
    session.Tap(DIK_A);
    EXPECT_EQ(g_currentPage, 8) << "free play has no act";
    ASSERT_TRUE(steps::ConfirmLoadingPage(session));

    ASSERT_TRUE(steps::PlayToResult(session, 12, 60.0));
    const CPlayerStats& stats = CPlayerStats::Instance();
    EXPECT_EQ(stats.notesMissed, 0);
    EXPECT_EQ(stats.notesHit, TheGame().noteTrack.TotalNotes());
    const auto total = static_cast<uint32_t>(stats.TotalScore());
    ASSERT_TRUE(steps::EnterInitials(session, {DIK_DOWN})); // "A"
    EXPECT_EQ(session.Data().Read("Assets/Songs/Warmup_Easy.hss"), steps::HighScoreFile("A", total));

    ASSERT_TRUE(steps::Choose(session, "World Map"));
    ASSERT_TRUE(session.RunUntil(OnWorldMap, 5.0)) << steps::Where();
    EXPECT_TRUE(session.Data().Read("Status.sav").empty()) << "free play keeps no quest progress";
}

TEST(FreePlay, TheSettingsFilesNoteSpeedAndLeftHandedBoardReachTheSongAndItIsWonWhole)
{
    AppOptions options = GameSession::WindowedOptions();
    options.playLevel = kWarmup;
    options.autoplay = true;
    GameSession session(options, "[play]\nnote_speed = 2\nleft_handed = on\n");
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(Playing());
    const BoardLayout& board = TheGame().noteTrack.Board();
    EXPECT_FLOAT_EQ(board.noteSpeed, 2.0f);
    EXPECT_TRUE(board.mirrored);
    // The autoplayer presses the fret that plays each lane on this board, as a player would.
    ASSERT_TRUE(steps::PlayToResult(session, 12, 60.0));
    EXPECT_EQ(CPlayerStats::Instance().notesMissed, 0);
    EXPECT_EQ(CPlayerStats::Instance().notesHit, TheGame().noteTrack.TotalNotes());
}

class Pause : public ::testing::Test {
protected:
    static AppOptions PlayWarmup()
    {
        AppOptions options = GameSession::WindowedOptions();
        options.playLevel = kWarmup;
        return options;
    }
    static int Selected()
    {
        for (int i = 0; i < 3; ++i)
            if (TheGame().pauseItems[i].selected)
                return i;
        return -1;
    }
    // Escape, then strums to the item and confirms it.
    static void Choose(GameSession& session, int item)
    {
        session.Tap(DIK_ESCAPE);
        ASSERT_TRUE(TheGame().noteTrack.IsPaused());
        while (Selected() != item)
            session.Tap(DIK_DOWN);
        session.Tap(DIK_A);
    }
};

TEST_F(Pause, ResumeRestartAndWorldMap)
{
    GameSession session(PlayWarmup());
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(Playing()) << "--play starts the song at once";
    ASSERT_TRUE(session.RunUntil([] { return TheGame().noteTrack.Clock() > 3.0f; }, 10.0));

    // Resume: the song stands still while paused and goes on after the overlay has faded.
    session.Tap(DIK_ESCAPE);
    const float pausedAt = TheGame().noteTrack.Clock();
    for (int i = 0; i < 15; ++i)
        session.Frame();
    EXPECT_FLOAT_EQ(TheGame().noteTrack.Clock(), pausedAt);
    EXPECT_GE(TheGame().song.pauseFade, 0.5f);
    EXPECT_EQ(Selected(), 0);
    session.Tap(DIK_A);
    ASSERT_TRUE(session.RunUntil([] { return TheGame().song.pauseFade <= 0.0f; }, 2.0));
    ASSERT_TRUE(session.RunUntil([&] { return TheGame().noteTrack.Clock() > pausedAt + 0.5f; }, 2.0));
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(CSoundManager::Instance().IsPaused());

    // Restart Song: the same song from its start, still playing.
    Choose(session, 1);
    EXPECT_TRUE(Playing());
    EXPECT_LT(TheGame().noteTrack.Clock(), 1.0f);
    EXPECT_FALSE(TheGame().noteTrack.IsPaused());
    ASSERT_TRUE(session.RunUntil([] { return TheGame().noteTrack.Clock() > 2.0f; }, 10.0));

    // World Map: the free-play list with its music playing, and Back to the main menu.
    Choose(session, 2);
    ASSERT_TRUE(OnWorldMap()) << steps::Where();
    EXPECT_TRUE(CWorldMap::Instance().freePlay);
    session.Frame();
    EXPECT_FALSE(CSoundManager::Instance().IsPaused()) << "the map's music is heard at once";
    session.Tap(DIK_S);
    EXPECT_TRUE(steps::ToMainMenu(session));
}

} // namespace
