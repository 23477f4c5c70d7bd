// The game object playing songs from the generated data: level load, victory and defeat
// timing, casting and mana, the pause menu and its exits.
#include "app/BattleThread.h"
#include "battle/BattleRules.h"
#include "game/Game.h"
#include "game/NotificationQueue.h"
#include "input/KeyCodes.h"
#include "input/QRT_DirectInput.h"
#include "input/KeyTranslation.h"
#include "media/SoundManager.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/InputInjection.h"
#include "platform/MessageBox.h"
#include "quest/WorldMap.h"
#include "rhythm/ChartBytes.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SpellState.h"
#include "scene/GLState.h"
#include "scene/SceneRegistry.h"
#include "support/GLContext.h"
#include "support/KeyboardInput.h"
#include "ui/MenuPages.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int kWarmupSong = 3; // the 30-second warm-up of the free-play list
constexpr float kFrame = 1.0f / 60.0f;

void Press(DikCode key, bool down) { platform::PushKeyEvent(KeyFromDik(key), down); }

class Gameplay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!testsupport::EnsureGLContext())
            return;
        // A game started afresh for these tests, whatever ran before them.
        PreviousFolder() = std::filesystem::current_path();
        ASSERT_EQ(chdir(BARDWYN_DATA_DIR), 0);
        platform::SetMessageBoxHook([](const std::string& text, const std::string&) { Messages().push_back(text); });
        TheGame().Shutdown();
        CQRT_DirectInput::Instance().Shutdown(); // the game starts its own input
        TheGame().Initialize(800, 600);
    }
    static void TearDownTestSuite()
    {
        platform::SetMessageBoxHook(nullptr);
        if (!PreviousFolder().empty())
            std::filesystem::current_path(PreviousFolder());
    }
    static std::filesystem::path& PreviousFolder()
    {
        static std::filesystem::path folder;
        return folder;
    }
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }

    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        ASSERT_TRUE(testsupport::RestartInput());
        if (!std::filesystem::exists("Scripts/FreeMode.txt"))
            GTEST_SKIP() << "no generated data";
        platform::UseManualClock(true);
        // The song's clock follows its music: no pause left on by a test before this one.
        Unpause();
    }
    void TearDown() override
    {
        CGame& game = TheGame();
        game.battle.Reset();
        game.noteTrack.ClearSong();
        game.noteTrack.ReleaseTextures();
        CSceneRegistry::Instance().ClearScene();
        CSceneRegistry::Instance().ClearModels();
        game.state = kStateMenu;
        game.song.pauseFade = 0.0f;
        Unpause();
        CSpellState& spells = CSpellState::Instance();
        for (int spell = kSpellHealing; spell <= kSpellDefence; ++spell)
            spells.End(spell);
        game.song = SongState{};
        platform::UseManualClock(false);
    }

    // The game's track and the sound both running: a track resumed by TogglePause keeps the
    // sound paused until its resume is taken up.
    static void Unpause()
    {
        CNoteTrack& track = TheGame().noteTrack;
        if (track.IsPaused())
            track.TogglePause();
        track.ResumePendingSound();
        if (CSoundManager::Instance().IsPaused())
            CSoundManager::Instance().TogglePause();
    }

    // Advances the clock a frame and runs it.
    static void Frame(float seconds = kFrame)
    {
        platform::AdvanceManualClock(seconds);
        ASSERT_TRUE(TheGame().Tick());
    }
    static void StartWarmup()
    {
        TheGame().PlayFreePlayLevel(kWarmupSong);
        ASSERT_EQ(TheGame().state, kStatePlaying);
    }
};

TEST_F(Gameplay, LevelLoadsEverythingAndTheNextFrameIsShort)
{
    platform::UseManualClock(false); // the load's real duration must not reach the next frame
    // A narration another test left playing is not idle, so the load would rightly keep it.
    CSoundManager::Instance().StopEffects();
    const auto seconds = [] { return static_cast<double>(platform::PerformanceCounter()) / platform::PerformanceFrequency(); };
    const double loadStart = seconds();
    StartWarmup();
    const double loadSeconds = seconds() - loadStart;
    CGame& game = TheGame();
    EXPECT_GT(game.noteTrack.TotalNotes(), 20);
    EXPECT_TRUE(IsBattleThreadRunning());
    EXPECT_FALSE(CSceneRegistry::Instance().SceneList().empty());
    EXPECT_TRUE(CBattleRules::Instance().IsActive());
    EXPECT_EQ(game.levelNumber, 1);
    // The level's ambience is decoded by the load, not on the song's first frame; the long
    // narrations are not held during a song.
    EXPECT_TRUE(CSoundManager::Instance().IsDecoded(sound::kTavernAmbience));
    EXPECT_FALSE(CSoundManager::Instance().IsDecoded(sound::kAct1Narration));
    ASSERT_TRUE(game.Tick());
    // Measured against the load itself, not a fixed time, so a slow machine cannot fail it: a
    // frame that took the load in would be at least as long as the load.
    EXPECT_LT(game.LastFrameSeconds(), loadSeconds / 2) << "the load took " << loadSeconds << " s";
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// The splash does not wait for what only a song shows: it is made in the frames after the
// first, or by the load of a song asked for before then (--play).
TEST_F(Gameplay, TheSongPicturesComeAfterTheFirstFrameOrWithASongAskedForAtOnce)
{
    CGame& game = TheGame();
    const auto startAfresh = [&game] {
        game.Shutdown();
        CQRT_DirectInput::Instance().Shutdown(); // the game starts its own input
        game.Initialize(800, 600);
    };
    const auto made = [&game] {
        return glIsTexture(game.pauseScreenTexture) && glIsTexture(game.boardTextures[0]) &&
               glIsTexture(game.lifeBarTexture);
    };
    startAfresh();
    EXPECT_FALSE(made()) << "made before the first frame";
    StartWarmup();
    EXPECT_TRUE(made());

    startAfresh();
    Frame();
    EXPECT_FALSE(made()) << "made in the first frame";
    Frame();
    Frame();
    EXPECT_TRUE(made());
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(Gameplay, TheBoardsFootprintIsTheNearestDepthSoTheLevelUnderItIsNotShaded)
{
    StartWarmup();
    CGame& game = TheGame();
    game.song.boardIntroProgress = 6.0f; // the whole board is in
    SetScreenPerspective();              // as the frame pump sets it for a song
    Frame();
    const auto depthAt = [](int x, int y) {
        GLfloat depth = -1.0f;
        glReadPixels(x, 599 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    };
    EXPECT_EQ(depthAt(400, 470), 0.0f) << "on the board";
    const float level = depthAt(400, 60);
    EXPECT_GT(level, 0.0f) << "the level above the board";
    EXPECT_LT(level, 1.0f) << "the level above the board";
    const testsupport::Pixel board = testsupport::ReadPixel(400, 470);
    EXPECT_GT(board.r + board.g + board.b, 20) << "the board is drawn over its footprint, no hole in the clear colour";
}

TEST_F(Gameplay, ShortSongReachesVictoryMusicAtOneAndAHalfAndTheResultAtFiveSeconds)
{
    StartWarmup();
    CGame& game = TheGame();
    // Replace the chart by a single note at the start of the music.
    const std::string chartPath = (std::filesystem::temp_directory_path() / ("bardwyn-short-" + std::to_string(::getpid()) + ".kzb")).string();
    const auto bytes = charttest::ChartBytes({ChartNote{0, 0.0f, 0.0f, 0}});
    ASSERT_TRUE(platform::WriteFileAtomically(chartPath, bytes.data(), bytes.size()));
    game.battle.Reset();
    game.noteTrack.ClearSong();
    game.noteTrack.LoadSong(chartPath.c_str(), "Assets/Sounds/Songs/Warmup.ogg");
    StartBattleThread(game.battle);

    double songEnd = -1.0, victoryMusic = -1.0, result = -1.0;
    double now = 0.0;
    for (int frame = 0; frame < 60 * 30 && game.state == kStatePlaying; ++frame) {
        Frame();
        now += kFrame;
        if (songEnd < 0 && game.song.victoryTimer > 0.0f)
            songEnd = now - kFrame;
        if (victoryMusic < 0 && songEnd >= 0 && !CBattleRules::Instance().IsActive())
            victoryMusic = now;
    }
    result = now;
    ASSERT_GE(songEnd, 0.0) << "the song never ended";
    EXPECT_EQ(game.state, kStateVictory);
    Frame(); // one tick of result set-up
    EXPECT_EQ(game.state, kStateMenu) << "victory hands over to the result pages";
    EXPECT_EQ(g_currentPage, 12);
    EXPECT_NEAR(victoryMusic - songEnd, 1.5, 2 * kFrame);
    EXPECT_NEAR(result - songEnd, 5.0, 3 * kFrame);
    EXPECT_FALSE(IsBattleThreadRunning());
    std::remove(chartPath.c_str());
}

TEST_F(Gameplay, QuestDefeatSlowsTheBoardForOneAndAHalfSeconds)
{
    StartWarmup();
    CWorldMap::Instance().SetFreePlay(false);
    CPlayerStats::Instance().partyLife = 0;
    int frames = 0;
    while (TheGame().state == kStatePlaying && frames < 100) {
        Frame(0.1f);
        ++frames;
    }
    // scrollSpeed 3.0 falls by 2 a second: the defeat lands on the 15th or 16th frame of 0.1 s.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
    EXPECT_EQ(TheGame().state, kStateDefeat);
    Frame();
    EXPECT_EQ(g_currentPage, 14);
    EXPECT_FLOAT_EQ(TheGame().song.scrollSpeed, 3.0f);
    EXPECT_FLOAT_EQ(TheGame().song.boardScrollRate, 0.4875f);
    EXPECT_FALSE(IsBattleThreadRunning());
}

// Plays frames of 0.1 s until the song's music has started.
void PlayToTheMusic()
{
    for (int frame = 0; frame < 200 && !TheGame().noteTrack.MusicStarted(); ++frame) {
        platform::AdvanceManualClock(0.1);
        ASSERT_TRUE(TheGame().Tick());
    }
    ASSERT_TRUE(TheGame().noteTrack.MusicStarted());
}

TEST_F(Gameplay, TheLossMusicTakesOverFromTheSongWithoutSilence)
{
    StartWarmup();
    ASSERT_NO_FATAL_FAILURE(PlayToTheMusic());
    CSoundManager& sound = CSoundManager::Instance();
    CPlayerStats::Instance().morale = 0; // the defeat of free play
    Frame(0.1f);
    ASSERT_TRUE(TheGame().song.defeatStarted);
    int silentFrames = 0;
    double position = sound.GetStreamPosition();
    while (TheGame().state == kStatePlaying) {
        Frame(0.1f);
        const double now = sound.GetStreamPosition();
        if (now <= position)
            ++silentFrames;
        position = now;
    }
    EXPECT_EQ(silentFrames, 0) << "the music plays through the board's slowing down";
    EXPECT_GT(position, 1.0) << "the loss music started with the defeat";
}

TEST_F(Gameplay, TheCameraDirectorCountsNoPausedTime)
{
    StartWarmup();
    CGame& game = TheGame();
    for (int frame = 0; frame < 20; ++frame)
        Frame(0.1f);
    const float before = game.cameraDirector.CutTimer();
    ASSERT_GT(before, 1.0f);
    ASSERT_LT(before, game.cameraDirector.NextCutTime() - 2.0f) << "no cut due soon";
    game.noteTrack.TogglePause();
    for (int frame = 0; frame < 200; ++frame) // 20 s under the pause overlay
        Frame(0.1f);
    game.noteTrack.TogglePause();
    int frames = 0;
    for (; frames < 20 && (game.song.pauseFade > 0.0f || game.noteTrack.IsResumePending()); ++frames)
        Frame(0.1f);
    Frame(0.1f);
    ++frames;
    EXPECT_NEAR(game.cameraDirector.CutTimer(), before + 0.1f * static_cast<float>(frames), 0.05f)
        << "only the frames after the resume count";
}

TEST_F(Gameplay, ManaBelowFullAllowsOnlyHealingWhichDrainsTwentyInTwoSeconds)
{
    StartWarmup();
    CGame& game = TheGame();
    CPlayerStats& stats = CPlayerStats::Instance();
    CSpellState& spells = CSpellState::Instance();
    CNotificationQueue& popups = CNotificationQueue::Instance();
    const auto popupShown = [&](int picture) {
        return std::any_of(popups.Entries().begin(), popups.Entries().end(),
                           [&](const auto& entry) { return entry.picture == picture; });
    };

    stats.mana = 99.9f;
    for (DikCode key : {DIK_W, DIK_E, DIK_R}) {
        Press(key, true);
        Frame();
        Frame();
        Press(key, false);
        Frame();
    }
    EXPECT_FALSE(spells.IsAnyActive());
    EXPECT_FALSE(popupShown(kPopupFullMana));
    EXPECT_FALSE(popupShown(kPopupDamage));

    stats.mana = 20.0f;
    Press(DIK_Q, true);
    Frame();
    Frame();
    Press(DIK_Q, false);
    ASSERT_TRUE(spells.healing);
    EXPECT_TRUE(popupShown(kPopupHealing));

    // A pause freezes the drain.
    const float before = stats.mana;
    game.noteTrack.TogglePause();
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    EXPECT_FLOAT_EQ(stats.mana, before);
    game.noteTrack.TogglePause();
    game.song.pauseFade = 0.0f;

    int frames = 0;
    while (spells.healing && frames < 100) {
        Frame(0.1f);
        ++frames;
    }
    EXPECT_FALSE(spells.healing);
    EXPECT_EQ(stats.mana, 0.0f);
    EXPECT_NEAR(frames * 0.1f, before / 10.0f, 0.11f) << "10 mana a second";
}

class PauseMenu : public Gameplay {
protected:
    void Pause()
    {
        StartWarmup();
        TheGame().noteTrack.TogglePause();
        TheGame().song.pauseFade = 0.5f;
    }
    // A key pressed and released; the pause menu sees it on the frame after the read.
    static void Tap(DikCode key)
    {
        Press(key, true);
        Frame();
        Frame();
        Press(key, false);
        Frame();
    }
    static int Selected()
    {
        for (int i = 0; i < 3; ++i)
            if (TheGame().pauseItems[i].selected)
                return i;
        return -1;
    }
};

TEST_F(PauseMenu, StrumDownThreeTimesComesBackAndBackResumes)
{
    Pause();
    const int start = Selected();
    ASSERT_GE(start, 0);
    Tap(DIK_DOWN);
    EXPECT_EQ(Selected(), (start + 1) % 3);
    Tap(DIK_DOWN);
    Tap(DIK_DOWN);
    EXPECT_EQ(Selected(), start);

    Tap(DIK_S); // Back
    EXPECT_FALSE(TheGame().noteTrack.IsPaused());
}

TEST_F(PauseMenu, TheItemBackToTheSongsSaysSongListInFreePlay)
{
    struct Case {
        int item;
        bool freePlay;
        const char* label;
    };
    const Case cases[] = {
        {0, true, "Resume"}, {1, true, "Restart Song"}, {2, true, "Song List"}, {2, false, "World Map"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(PauseItemLabel(TheGame().pauseItems[c.item], c.freePlay), c.label) << c.item << " " << c.freePlay;
}

TEST_F(PauseMenu, EveryPauseOpensOnResume)
{
    Pause();
    struct Case {
        DikCode leave; // how the pause is left after two strums down to World Map
    };
    for (const Case c : {Case{DIK_S}, Case{DIK_ESCAPE}}) {
        SCOPED_TRACE(c.leave == DIK_S ? "Back" : "Escape");
        Tap(DIK_DOWN);
        Tap(DIK_DOWN);
        ASSERT_EQ(Selected(), 2);
        if (c.leave == DIK_S) {
            Tap(DIK_S); // Back resumes from any item
        } else {
            Tap(DIK_UP);
            Tap(DIK_UP);
            Tap(DIK_A); // Resume chosen
        }
        ASSERT_FALSE(TheGame().noteTrack.IsPaused());
        for (int i = 0; i < 40 && TheGame().song.pauseFade > 0.0f; ++i)
            Frame();
        Tap(DIK_ESCAPE);
        ASSERT_TRUE(TheGame().noteTrack.IsPaused());
        EXPECT_EQ(Selected(), 0);
    }
}

TEST_F(PauseMenu, WorldMapTearsTheSongDown)
{
    Pause();
    while (Selected() != 2)
        Tap(DIK_DOWN);
    Tap(DIK_A); // Confirm
    EXPECT_EQ(TheGame().state, kStateWorldMap);
    EXPECT_FALSE(IsBattleThreadRunning());
    EXPECT_TRUE(TheGame().noteTrack.ActiveNotes().empty());
    EXPECT_FALSE(CSoundManager::Instance().IsPaused()) << "the map's music is heard at once";
    TheGame().pauseItems[2].selected = false;
    TheGame().pauseItems[0].selected = true;
}

TEST_F(PauseMenu, RestartLoadsTheSongAgainAndKeepsPlaying)
{
    Pause();
    while (Selected() != 1)
        Tap(DIK_DOWN);
    Tap(DIK_A);
    EXPECT_EQ(TheGame().state, kStatePlaying);
    EXPECT_TRUE(IsBattleThreadRunning()) << "the new song's battle";
    EXPECT_GT(TheGame().noteTrack.TotalNotes(), 20);
    EXPECT_FALSE(TheGame().noteTrack.IsPaused());
    TheGame().pauseItems[1].selected = false;
    TheGame().pauseItems[0].selected = true;
}

} // namespace
