#include "app/Application.h"

#include "app/FramePump.h"
#include "app/GammaRamp.h"
#include "game/Game.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

namespace {

// Full screen: leaving the game minimises it and gives the cursor back; returning restores
// the window over the whole 800 by 600 screen and hides the cursor again.
void HandleFocus(const platform::WindowEvents& events)
{
    if (events.focusLost) {
        platform::MinimizeWindow();
        platform::ShowCursor(true);
    }
    if (events.focusGained) {
        platform::RestoreWindow(0, 0, framepump::kScreenWidth, framepump::kScreenHeight);
        platform::ShowCursor(false);
    }
}

} // namespace

CApplication::CApplication(const AppOptions& options) : options(options) {}

CApplication::~CApplication() { Close(); }

bool CApplication::Open()
{
    platform::WindowSettings settings;
    settings.title = "Bardwyn";
    settings.fullscreen = !options.windowed;
    switch (platform::OpenWindow(settings)) {
    case platform::WindowResult::Ok: break;
    case platform::WindowResult::DisplayModeFailed:
        platform::ShowMessageBox("Cannot change to selected desktop resolution.", "", platform::MessageIcon::Error);
        openFailed = true;
        return false;
    case platform::WindowResult::WindowFailed: openFailed = true; return false;
    }
    opened = true;

    CGame& game = TheGame();
    framepump::InitGL(game);
    framepump::ResizeScene(framepump::kScreenWidth, framepump::kScreenHeight);
    if (settings.fullscreen)
        platform::ShowCursor(false);
    if (options.playLevel >= 0)
        game.PlayFreePlayLevel(options.playLevel);
    return true;
}

bool CApplication::Frame()
{
    const platform::WindowEvents events = platform::PumpWindowEvents();
    if (!options.windowed)
        HandleFocus(events);
    if (options.autoplay) {
        CGame& game = TheGame();
        if (game.state == kStatePlaying)
            autoPlayer.Step(game.noteTrack);
        else
            autoPlayer.ReleaseAll();
    }
    if (events.closeRequested || !framepump::DrawFrame())
        return false;
    platform::SwapWindow();
    framepump::CountFrameForTitle();
    return true;
}

int CApplication::Close()
{
    if (opened) {
        opened = false;
        TheGame().Shutdown();
        RestoreGammaAtExit();
        platform::CloseWindow();
    }
    return openFailed ? -1 : 0;
}

int RunApplication(const AppOptions& options)
{
    CApplication application(options);
    if (application.Open())
        while (application.Frame()) {
        }
    return application.Close();
}
