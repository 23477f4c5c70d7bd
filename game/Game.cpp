#include "game/Game.h"

#include "game/SongFlags.h"
#include "platform/Clock.h"
#include "ui/MenuPages.h"

CGame& TheGame()
{
    static CGame game;
    return game;
}

CGame::CGame()
    : timerFrequency(platform::PerformanceFrequency()), lastCounter(platform::PerformanceCounter())
{
}

void CGame::Initialize(int screenWidth, int screenHeight)
{
    width = screenWidth;
    height = screenHeight;
    g_currentPage = 0;
    initialized = true;
}

void CGame::Shutdown()
{
    if (!initialized)
        return;
    initialized = false;
}

void CGame::RestartFrameTimer() { lastCounter = platform::PerformanceCounter(); }

bool CGame::Tick()
{
    const int64_t now = platform::PerformanceCounter();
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
        break;
    case kStatePlaying:
        Update(dt);
        Render(dt);
        break;
    case kStateLoading:
        Update(dt);
        Render(dt);
        break;
    case kStateVictory: TickVictory(); break;
    case kStateDefeat: TickDefeat(); break;
    case kStateCutscene: break;
    case kStateCreditsStart: state = kStateCredits; break;
    case kStateCredits: TickCredits(dt); break;
    case kStateCreditsEnd: state = kStateMenu; break;
    default: break;
    }

    if (loadRequested)
        state = kStateLoading;
    return true;
}

bool CGame::TickMenu(float dt)
{
    // The menu hands control back by leaving a page number behind.
    const bool menuActive = g_currentPage != kPageQuit;
    if (menuActive) {
        Render(dt);
        return true;
    }
    menuMusicPending = true;
    ResetSongStartup();
    switch (g_currentPage) {
    case kPageQuit: return false;
    case 10: state = kStatePlaying; break;
    case 16: state = kStateCreditsStart; break;
    default:
        state = kStateWorldMap;
        Render(dt);
        break;
    }
    return true;
}

void CGame::TickVictory()
{
    g_currentPage = 12;
    ambiencePending = true;
    state = kStateMenu;
}

void CGame::TickDefeat()
{
    g_currentPage = 14;
    ambiencePending = true;
    state = kStateMenu;
}

void CGame::TickCredits(float dt)
{
    Update(dt);
    Render(dt);
}

void CGame::Update(float) {}

void CGame::Render(float) {}
