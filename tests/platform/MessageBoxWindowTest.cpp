// A message shown over the game's window: a full-screen window leaves full screen while the
// message is up, so the dialog cannot be hidden behind it, and comes back after.
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "support/GLContext.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

bool IsFullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

TEST(MessageBoxWindow, AFullScreenWindowStepsAsideWhileTheMessageIsShown)
{
    REQUIRE_GL_CONTEXT();
    auto* window = static_cast<SDL_Window*>(platform::NativeWindowHandle());
    ASSERT_NE(window, nullptr);
    const struct Case {
        bool fullscreen;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        ASSERT_EQ(SDL_SetWindowFullscreen(window, c.fullscreen ? SDL_WINDOW_FULLSCREEN : 0), 0) << SDL_GetError();
        ASSERT_EQ(IsFullscreen(window), c.fullscreen);
        bool fullscreenWhileShown = true;
        platform::SetMessageBoxHook([&](const std::string&, const std::string&) { fullscreenWhileShown = IsFullscreen(window); });
        platform::ShowMessageBox("Could not load x", "Error", platform::MessageIcon::Error);
        platform::SetMessageBoxHook(nullptr);
        EXPECT_FALSE(fullscreenWhileShown) << "full screen before: " << c.fullscreen;
        EXPECT_EQ(IsFullscreen(window), c.fullscreen) << "the window comes back as it was";
    }
    SDL_SetWindowFullscreen(window, 0);
}

} // namespace
