#include "app/Application.h"

#include "app/FramePump.h"
#include "game/AutoPlayer.h"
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

int RunApplication(const AppOptions& options)
{
    platform::WindowSettings settings;
    settings.title = "Bardwyn";
    settings.fullscreen = !options.windowed;
    switch (platform::OpenWindow(settings)) {
    case platform::WindowResult::Ok: break;
    case platform::WindowResult::DisplayModeFailed:
        platform::ShowMessageBox("Cannot change to selected desktop resolution.", "", platform::MessageIcon::Error);
        return -1;
    case platform::WindowResult::WindowFailed: return -1;
    }

    CGame& game = TheGame();
    framepump::InitGL(game);
    framepump::ResizeScene(framepump::kScreenWidth, framepump::kScreenHeight);
    if (settings.fullscreen)
        platform::ShowCursor(false);
    if (options.playLevel >= 0)
        game.PlayFreePlayLevel(options.playLevel);

    CAutoPlayer autoPlayer;
    for (;;) {
        const platform::WindowEvents events = platform::PumpWindowEvents();
        if (settings.fullscreen)
            HandleFocus(events);
        if (options.autoplay) {
            if (game.state == kStatePlaying)
                autoPlayer.Step(game.noteTrack);
            else
                autoPlayer.ReleaseAll();
        }
        if (events.closeRequested || !framepump::DrawFrame())
            break;
        platform::SwapWindow();
        framepump::CountFrameForTitle();
    }

    game.Shutdown();
    RestoreGammaAtExit();
    platform::CloseWindow();
    return 0;
}
