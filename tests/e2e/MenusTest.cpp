// The menus as a player meets them: the options page changing the volumes, the splash pages
// skipped, and leaving the game through the main menu's Exit with a clean end of the process.
#include "app/BattleThread.h"
#include "app/GammaRamp.h"
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "media/Font.h"
#include "media/SoundManager.h"
#include "quest/LoadingPage.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(Menus, OptionsChangeTheVolumesInStepsOfFiveHundredths)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::ToOptions(session));
    CSoundManager& sound = CSoundManager::Instance();
    const float effects = sound.GetEffectsVolume();
    const float music = sound.GetMusicVolume();

    // The whole visit as one script of key presses, four frames apart: effects up three
    // times, music down four times, each adjustment switched on and off by Confirm.
    CInputJournal& journal = session.Journal();
    const DikCode script[] = {DIK_A, DIK_UP, DIK_UP, DIK_UP, DIK_A, DIK_DOWN,
                              DIK_A, DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_A};
    int64_t at = session.FrameNumber();
    for (DikCode key : script) {
        journal.Tap(at, key);
        at += 4;
    }
    ASSERT_TRUE(session.RunUntil([&] { return journal.Empty(); }, 10.0));
    session.Frame();

    EXPECT_NEAR(sound.GetEffectsVolume(), effects + 3 * 0.05f, 1e-4);
    EXPECT_NEAR(sound.GetMusicVolume(), music - 4 * 0.05f, 1e-4);
    EXPECT_EQ(g_currentPage, 4) << "the adjustments keep the options page";

    // With both adjustments off again the strum moves the selection.
    ASSERT_TRUE(steps::Choose(session, "Back"));
    EXPECT_TRUE(steps::ToMainMenu(session));
    EXPECT_NEAR(sound.GetMusicVolume(), music - 4 * 0.05f, 1e-4) << "the settings last the run";

    // ... and the next runs: the settings file holds them.
    std::ostringstream file;
    file << std::ifstream(session.ConfigHome() / "bardwyn" / "settings.ini").rdbuf();
    EXPECT_NE(file.str().find("effects_volume = 0.5\n"), std::string::npos) << file.str();
    EXPECT_NE(file.str().find("music_volume = 0.8\n"), std::string::npos) << file.str();
}

TEST(Menus, TheSettingsFileSetsTheVolumesAndBrightnessAtStart)
{
    GameSession session(GameSession::WindowedOptions(),
                        "[sound]\nmusic_volume = 0.3\neffects_volume = 0.9\n[display]\nbrightness = 1.4\n");
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    EXPECT_NEAR(CSoundManager::Instance().GetMusicVolume(), 0.3f, 1e-4);
    EXPECT_NEAR(CSoundManager::Instance().GetEffectsVolume(), 0.9f, 1e-4);
    EXPECT_NEAR(CGammaRamp::Instance().GetBrightness(), 1.4f, 1e-4);
}

TEST(Menus, SplashPagesSkippedByConfirmLeaveNoLaterPageFadingOutByItself)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(session.RunUntil([] { return GameSession::MenuAt(0) || g_currentPage != 0; }, 5.0));
    session.Tap(DIK_A);
    ASSERT_TRUE(session.WaitForMenu(1)) << steps::Where();
    session.Tap(DIK_A);
    ASSERT_TRUE(steps::ChooseOn(session, 3, "New Quest"));
    ASSERT_TRUE(session.WaitForMenu(7)) << steps::Where();

    // The splash pages' automatic leaving after 3.5 seconds is for them alone.
    for (int frame = 0; frame < 6 * 15; ++frame)
        session.Frame();
    EXPECT_TRUE(GameSession::MenuAt(7)) << steps::Where();
    EXPECT_FLOAT_EQ(CMenuSystem::Instance().Page(7)->alpha, 1.0f);
}

TEST(Menus, BackLeavesTheOptionsPageForTheMenuAndTheLoadingPageForTheMap)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    for (DikCode back : {DIK_S, DIK_ESCAPE}) {
        SCOPED_TRACE(back == DIK_S ? "S" : "Escape");
        ASSERT_TRUE(steps::ToOptions(session));
        session.Tap(back);
        ASSERT_TRUE(steps::ToMainMenu(session));
    }
    ASSERT_TRUE(steps::ChooseOn(session, 3, "Free Play"));
    ASSERT_TRUE(steps::ChooseOn(session, 7, "Easy"));
    for (DikCode back : {DIK_S, DIK_ESCAPE}) {
        SCOPED_TRACE(back == DIK_S ? "S" : "Escape");
        ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 5.0)) << steps::Where();
        session.Tap(DIK_A);
        ASSERT_TRUE(session.RunUntil([] { return GameSession::MenuAt(8) && !CMenuSystem::Instance().loading; }, 20.0));
        ASSERT_TRUE(TheGame().song.loaded);
        session.Tap(back);
        ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 2.0)) << steps::Where();
        EXPECT_FALSE(TheGame().song.loaded) << "the level loaded behind the page is unloaded";
        EXPECT_FALSE(IsBattleThreadRunning());
    }
    session.Tap(DIK_A); // the level can be loaded and played after all
    ASSERT_TRUE(steps::ConfirmLoadingPage(session));
    EXPECT_FALSE(TheGame().noteTrack.IsPaused());
}

// The loading page prints in its own font, whatever the act before it left and after the
// level has loaded behind it (which sets the song's font for a retry or a restart).
TEST(Menus, TheLoadingPageKeepsItsOwnFontAfterAnActAndOnceTheLevelHasLoaded)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::NewQuest(session, "Easy"));
    ASSERT_TRUE(steps::PickLevel(session, "Tavern"));
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateCutscene; }, 2.0));
    session.RunUntil([] { return false; }, 1.0);
    const char* probe = "A word before you play";
    const float inTheAct = CFont::Instance().TextWidth(probe);
    session.Tap(DIK_A); // skips the act
    ASSERT_EQ(g_currentPage, 8);
    const float onArrival = CFont::Instance().TextWidth(probe);
    ASSERT_TRUE(session.RunUntil([] { return GameSession::MenuAt(8) && !CMenuSystem::Instance().loading; }, 20.0));
    const float loaded = CFont::Instance().TextWidth(probe);
    UseLoadingPageFont();
    const float own = CFont::Instance().TextWidth(probe);
    EXPECT_NE(inTheAct, own) << "the act prints in another font";
    EXPECT_EQ(onArrival, own);
    EXPECT_EQ(loaded, own);
}

TEST(Menus, ExitEndsTheRunWithExitCodeZero)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::Choose(session, "Exit"));
    EXPECT_FALSE(session.RunUntil([] { return false; }, 1.0)) << "the application asked to end";
    EXPECT_EQ(g_currentPage, kPageQuit);
    EXPECT_EQ(session.Close(), 0);
    EXPECT_TRUE(session.Data().WrittenFiles().empty());
}

} // namespace
