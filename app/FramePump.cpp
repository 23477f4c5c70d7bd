/*
 * Lets the projection follow the game: InitGL stores the game that DrawFrame ticks, and after each
 * tick the game's state becomes the projection mode, applied only when it changed. ResizeScene
 * applies the current mode again for a new size. The title counter keeps its own timer and is
 * independent of both.
 */
#include "app/FramePump.h"

#include "app/Timer.h"
#include "game/Game.h"
#include "platform/Window.h"
#include "scene/GLState.h"
#include "media/ScreenLayout.h"

#include <GL/gl.h>

#include <cstdio>

namespace framepump {
namespace {
CGame* g_pumpedGame = nullptr;
int g_projectionMode = 0;
int g_framesSinceTitle = 0;
bool g_titleTimerStarted = false;
CTimer g_titleTimer;
} // namespace

void InitGL(CGame& game)
{
    g_pumpedGame = &game;
    game.Initialize(kScreenWidth, kScreenHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    EnableSceneFog();
    g_projectionMode = 0;
    g_framesSinceTitle = 0;
    g_titleTimerStarted = false;
}

bool DrawFrame()
{
    // Before InitGL there is no game to tick, which ends the run just as a refusing Tick does.
    if (!g_pumpedGame || !g_pumpedGame->Tick())
        return false;
    FollowState(g_pumpedGame->state);
    return true;
}

void FollowState(int state)
{
    if (state == g_projectionMode)
        return;
    g_projectionMode = state;
    ApplyProjection();
}

void ResizeScene(int width, int height, bool fillWidth)
{
    SetScreenSize(width, height, fillWidth);
    ApplyProjection();
}

void ApplyProjection()
{
    if (g_projectionMode == 0)
        SetLayoutProjection();
    else if (g_projectionMode == 2)
        SetScreenPerspective();
}

int ProjectionMode() { return g_projectionMode; }

void CountFrameForTitle()
{
    if (!g_titleTimerStarted) {
        g_titleTimer.Start();
        g_titleTimerStarted = true;
    }
    if (++g_framesSinceTitle < 100)
        return;
    const double seconds = g_titleTimer.GetElapsedSeconds();
    char title[64];
    // 100 frames in 2 seconds show 50.0; an elapsed time of zero shows 0.0 instead of being
    // divided by.
    std::snprintf(title, sizeof title, "Bardwyn - FPS: %.1f", seconds > 0.0 ? 100.0 / seconds : 0.0);
    platform::SetWindowTitle(title);
    g_framesSinceTitle = 0;
    g_titleTimer.Start();
}

} // namespace framepump
