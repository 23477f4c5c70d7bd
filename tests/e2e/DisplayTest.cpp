// The window in use: losing the focus pauses a song, and a resized window takes the layout
// and the font's size along. SDL's window events are pushed as the window system would send them.
#include "e2e/GameSession.h"
#include "game/Game.h"
#include "media/ScreenLayout.h"
#include "media/SoundManager.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

void PushWindowEvent(Uint8 kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(platform::NativeWindowHandle()));
    SDL_PushEvent(&event);
}

TEST(Display, LosingTheFocusPausesARunningSong)
{
    AppOptions options = GameSession::WindowedOptions();
    options.playLevel = 3;
    GameSession session(options);
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(session.RunUntil([] { return TheGame().noteTrack.Clock() > 2.0f; }, 10.0));
    ASSERT_FALSE(TheGame().noteTrack.IsPaused());

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    session.Frame();
    EXPECT_TRUE(TheGame().noteTrack.IsPaused());
    EXPECT_TRUE(CSoundManager::Instance().IsPaused());
    const float pausedAt = TheGame().noteTrack.Clock();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    for (int i = 0; i < 10; ++i)
        session.Frame();
    EXPECT_TRUE(TheGame().noteTrack.IsPaused()) << "the player resumes it from the pause menu";
    EXPECT_FLOAT_EQ(TheGame().noteTrack.Clock(), pausedAt);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); // a second loss leaves the pause as it is
    session.Frame();
    EXPECT_TRUE(TheGame().noteTrack.IsPaused());
}

TEST(Display, AResizedWindowCarriesTheLayoutAlong)
{
    AppOptions options = GameSession::WindowedOptions();
    options.windowSize = WindowSize{1280, 720};
    GameSession session(options);
    ASSERT_TRUE(session.Opened());
    session.Frame();
    EXPECT_EQ(ScreenWidth(), 1280);
    EXPECT_EQ(LayoutRect(), (PixelRect{160, 0, 960, 720}));

    SDL_SetWindowSize(static_cast<SDL_Window*>(platform::NativeWindowHandle()), 1920, 1080);
    for (int i = 0; i < 3; ++i)
        session.Frame();
    EXPECT_EQ(ScreenWidth(), 1920);
    EXPECT_EQ(ScreenHeight(), 1080);
    EXPECT_FLOAT_EQ(LayoutScale(), 1.8f);

    // The size the player gave the window is the next start's.
    session.Close();
    std::ostringstream file;
    file << std::ifstream(session.ConfigHome() / "bardwyn" / "settings.ini").rdbuf();
    EXPECT_NE(file.str().find("window_size = 1920x1080\n"), std::string::npos) << file.str();
}

} // namespace
