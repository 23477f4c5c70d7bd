/*
 * Runs the top-level state machine: a tick measures the frame, does the current state's work and
 * leaves the state for the next tick. When the menu hands control back, the current page number
 * decides whether a song starts, is retried or is left for a list. A quick start or a practice run
 * sets the retry page itself and takes that same path. The songFolder and songFromBrowser members
 * say what is played and where the player returns to; going back to a list resets both.
 */
#include "game/Game.h"

#include "app/CriticalSection.h"
#include "battle/BattleRules.h"
#include "media/Font.h"
#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/SoundManager.h"
#include "platform/Clock.h"
#include "quest/WorldMap.h"
#include "rhythm/HudScript.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SongChart.h"
#include "scene/GLState.h"
#include "ui/Credits.h"
#include "ui/Cutscene.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"
#include "ui/MenuSystemInternal.h"

#include <GL/gl.h>

#include <algorithm>
#include <utility>

namespace {
constexpr const char* kHudScript = "Scripts/Hud.lua";
constexpr const char* kMenuMusic = "Assets\\Sounds\\Songs\\BardwynMenu.ogg";
} // namespace

CGame& TheGame()
{
    // Built on the first call, so the constructor reads the performance counter then and not at
    // program load.
    static CGame game;
    return game;
}

CGame::CGame()
    : timerFrequency(platform::PerformanceFrequency()), lastCounter(platform::PerformanceCounter())
{
}

void CGame::RestartFrameTimer() { lastCounter = platform::PerformanceCounter(); }

bool CGame::Tick()
{
    ContinueStartupAfterFirstFrame();
    const int64_t now = platform::PerformanceCounter();
    // Divided as doubles before narrowing to float: 160000 ticks at a frequency of 10000000 per
    // second give 0.016 s.
    const float dt = static_cast<float>(static_cast<double>(now - lastCounter) / static_cast<double>(timerFrequency));
    lastCounter = platform::PerformanceCounter();
    lastFrameSeconds = dt;

    switch (state) {
    case kStateMenu:
        if (!TickMenu(dt))
            return false;
        break;
    case kStateWorldMap:
        Render(dt);
        // The replay page is asked first; practice gets the frame only when the replay page did
        // not take its input, so the two never both act on it.
        if (!TickReplayPage())
            TickPracticePage(dt);
        break;
    case kStatePlaying:
        replayHintSong.clear(); // the run kept when the song ends is looked up on the list again
        Update(dt);
        Render(dt);
        noteTrack.Judge(); // after the frame has been drawn
        break;
    case kStateLoading:
        Update(dt);
        Render(dt);
        break;
    case kStateVictory: TickVictory(); break;
    case kStateDefeat: TickDefeat(); break;
    case kStateCutscene:
        CCutscene::Instance().Render();
        CCutscene::Instance().Update(dt);
        break;
    case kStateCreditsStart:
        CCredits::Instance().Start();
        state = kStateCredits;
        break;
    case kStateCredits: TickCredits(dt); break;
    case kStateSongBrowser: TickSongBrowser(dt); break;
    case kStateCreditsEnd:
        CCredits::Instance().End();
        state = kStateMenu;
        break;
    default: break;
    }

    // Overrides whatever state the switch chose. The flag is not cleared here, so it forces the
    // loading state every tick until it is reset elsewhere.
    if (loadRequested)
        state = kStateLoading;
    UpdatePageBed();
    EndWatchWhenLeft();
    return true;
}

// False only when the menu handed back with the quit page.
bool CGame::TickMenu(float dt)
{
    CSoundManager& sound = CSoundManager::Instance();
    if ((g_currentPage == 3 || g_currentPage == 0) && menuMusicPending) {
        sound.CreateStream(kMenuMusic, true);
        sound.PlayStream();
        menuMusicPending = false;
    }
    if (g_currentPage == menu::kMainMenuPage)
        songFromBrowser = false; // the player left the song for the main menu
    // True means the menu is still running and only needs drawing; false means it handed back, and
    // the page it left decides what follows.
    if (CMenuSystem::Instance().Update(dt)) {
        Render(dt);
        return true;
    }
    if (g_currentPage == kPageQuit)
        return false;
    ActOnMenuHandBack(dt);
    return true;
}

void CGame::ActOnMenuHandBack(float dt)
{
    // Set on every hand-back, so the next visit to page 3 or 0 starts the menu music again, once.
    menuMusicPending = true;
    CSoundManager& sound = CSoundManager::Instance();
    // Cases that return have settled the next step themselves. Page 9 without a cutscene, and
    // pages not listed, go on to the return to a list below.
    switch (g_currentPage) {
    case 10: // play the level loaded behind the loading page
        state = kStatePlaying;
        CMenuSystem::Instance().ReleaseBackgrounds(); // a song shows none of them
        CFont::Instance().Create("Tahoma", 14, 0);
        return;
    case 15: // retry: load the level again and play at once
        sound.ReleaseStream();
        {
            // The inner block frees the battle lock before the level load further down, which
            // would otherwise run with it held.
            CLockGuard guard(BattleLock());
            battle.Reset();
        }
        CFont::Instance().Create("Tahoma", 14, 0);
        StartSelectedLevelOrGoBack();
        return;
    case 16:
        songFolder.reset();
        songFromBrowser = false;
        state = kStateCreditsStart;
        return;
    case 9:
        if (song.loaded) { // Back from the loading page: the level loaded behind it goes
            noteTrack.ClearSong();
            LeaveSong();
        }
        sound.ReleaseStream();
        // Returning here keeps the cutscene state, which the next line would overwrite with the
        // world map.
        if (state == kStateCutscene) // the menu's action started a cutscene this tick
            return;
        state = kStateWorldMap;
        glColor3f(0.0f, 0.0f, 0.0f);
        CFont::Instance().Create("Comic Sans MS", 28, 0);
        break;
    default: break;
    }
    songFolder.reset(); // back to the map: the game's own songs again
    // Reads the flag and clears it in one step, so the browser is reopened once and a later return
    // goes to the map.
    if (std::exchange(songFromBrowser, false)) {
        CPlayerStats::Instance().Reset();
        OpenSongBrowser();
        return;
    }
    CHudScript::Instance().Load(kHudScript);
    CWorldMap::Instance().Enter();
    state = kStateWorldMap;
    CPlayerStats::Instance().Reset();
    Render(dt);
}

void CGame::PlayFreePlayLevel(int index)
{
    CWorldMap& worldMap = CWorldMap::Instance();
    worldMap.SetFreePlay(true);
    worldMap.Enter();
    // The inner max keeps the clamp's bounds in order when LastLevel() is -1. With a last level of
    // 4, index 9 becomes 4 and -1 becomes 0.
    worldMap.selectedLevel = std::clamp(index, 0, std::max(0, worldMap.LastLevel()));
    worldMap.UnloadMarkers(); // the map is never shown: its markers must not stand in the song
    g_currentPage = 15;
    // Page 15 takes the retry branch, which returns before anything uses dt, so zero will do.
    ActOnMenuHandBack(0.0f);
}

void CGame::TickPracticePage(float dt)
{
    CWorldMap& map = CWorldMap::Instance();
    if (practicePage.IsOpen()) {
        TickOpenPracticePage();
        return;
    }
    map.Update(dt);
    // The state is tested after the map's update, which may have left the map. The key is asked
    // for last, so P is taken only when the page can open.
    if (state != kStateWorldMap || !map.freePlay || map.LastLevel() < 0 || map.OnYourSongs() ||
        !CQRT_DirectInput::Instance().TakeKeyPress(DIK_P))
        return;
    const LevelEntry& entry = map.Levels()[static_cast<size_t>(std::clamp(map.selectedLevel, 0, map.LastLevel()))];
    // An empty practiceFolder marks the page as opened on one of the game's own levels;
    // TickOpenPracticePage chooses what to start by it.
    practiceFolder.reset();
    practicePage.Open(entry.title, PracticeSections(SongFileName(entry.chartPath, "kzb")));
}

void CGame::TickOpenPracticePage()
{
    BeginOverlay2D();
    practicePage.Render();
    RestorePerspective3D();
    CQRT_DirectInput& input = CQRT_DirectInput::Instance();
    input.ReadAll();
    const CPracticePage::Outcome outcome = practicePage.Update(CGuitar::Instance(), input);
    if (outcome == CPracticePage::Outcome::Leave)
        practiceFolder.reset();
    if (outcome != CPracticePage::Outcome::Start)
        return;
    if (!practiceFolder) {
        StartPractice(CWorldMap::Instance().selectedLevel, practicePage.Run());
        return;
    }
    SongFolderPlay folder = std::move(*practiceFolder);
    // Moving the value out leaves the optional still holding an emptied object, so it must be
    // reset to count as having no folder.
    practiceFolder.reset();
    StartSongFolderPractice(std::move(folder), practicePage.Run());
}

void CGame::StartPractice(int index, const PracticeRun& run)
{
    // Stored before the level starts, so InPractice() is already true while it loads.
    practice = run;
    CWorldMap::Instance().ReturnToLevel(index);
    PlayFreePlayLevel(index);
}

void CGame::EndPracticeRun()
{
    noteTrack.ClearSong();
    LeaveSong();
    CWorldMap& worldMap = CWorldMap::Instance();
    // A looping run restarts without resetting practice or songFolder here, so the same song and
    // sections play again; otherwise BackToSongList clears both.
    if (practice && practice->loop) {
        worldMap.UnloadMarkers();
        StartSelectedLevelOrGoBack();
        return;
    }
    BackToSongList();
}

void CGame::BackToSongList()
{
    CPlayerStats::Instance().Reset();
    songFolder.reset(); // the map's levels play the game's own songs again
    practice.reset();
    if (std::exchange(songFromBrowser, false)) {
        OpenSongBrowser();
        return;
    }
    CWorldMap::Instance().Enter();
    state = kStateWorldMap;
}

void CGame::TickVictory()
{
    // Runs for a single tick: it prepares the result page and switches to the menu state, which
    // shows it from the next tick on.
    g_currentPage = 12;
    CMenuSystem::Instance().initialsDone = false;
    CMenuSystem::Instance().scoresKept = !WatchingReplay();
    CMenuSystem::Instance().SelectFirstResultButtons();
    CHudScript::Instance().Load(kHudScript);
    CFont::Instance().Create("Harrington", 20, 0);
    state = kStateMenu;
}

void CGame::TickDefeat()
{
    g_currentPage = 14;
    CMenuSystem::Instance().SelectFirstResultButtons();
    CHudScript::Instance().Load(kHudScript);
    CFont::Instance().Create("Harrington", 20, 0);
    state = kStateMenu;
}

void CGame::TickCredits(float dt)
{
    if (!CCredits::Instance().HandleInput()) {
        // Leaves the cleanup to the next tick, where the end state calls End() and returns to the
        // menu; nothing is drawn in this one.
        state = kStateCreditsEnd;
        return;
    }
    Update(dt);
    Render(dt);
}
