#include "platform/Window.h"

#include "platform/DisplayFaults.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <strings.h>

namespace platform {
namespace {
SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
// The offscreen driver's swap presents nothing and so never waits for the software renderer,
// which then queues the commands of frame after frame (gigabytes within seconds): its swap
// finishes the frame first, as presenting one does on a display.
bool g_finishOnSwap = false;
unsigned g_contextNumber = 0;
std::string g_error;
Uint32 g_fullscreenFlags = SDL_WINDOW_FULLSCREEN; // the kind of full screen left for a dialog

// SDL falls back to its offscreen and dummy drivers when no display answers; the game would
// then run where nobody sees it. Those stay available to whoever names them in SDL_VIDEODRIVER
// (the tests do).
void OfferOnlyVisibleDrivers()
{
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER))
        return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || strcasecmp(name, "offscreen") == 0 || strcasecmp(name, "dummy") == 0 ||
            strcasecmp(name, "evdev") == 0)
            continue;
        drivers += (drivers.empty() ? "" : ",") + std::string(name);
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
}

WindowResult Failed(WindowResult result)
{
    g_error = SDL_GetError();
    return result;
}

void RequestContextAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

bool HasDisplayMode(int width, int height)
{
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    return SDL_GetClosestDisplayMode(0, &wanted, &closest) != nullptr;
}
} // namespace

WindowResult OpenWindow(const WindowSettings& settings)
{
    if (g_window)
        return WindowResult::Ok;
    g_error.clear();
    OfferOnlyVisibleDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Failed(WindowResult::WindowFailed);
    const bool modeSwitch = settings.fullscreen && !settings.desktopFullscreen;
    if (modeSwitch && !HasDisplayMode(settings.width, settings.height))
        return Failed(WindowResult::DisplayModeFailed);

    RequestContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (modeSwitch)
        flags |= SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_BORDERLESS;
    else if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else
        flags |= SDL_WINDOW_RESIZABLE;
    const auto place = [](int at) { return at == WindowSettings::kCentred ? int(SDL_WINDOWPOS_CENTERED) : at; };
    int x = place(settings.x), y = place(settings.y), width = settings.width, height = settings.height;
    SDL_DisplayMode desktop{};
    if (settings.fullscreen && settings.desktopFullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // Placed over the whole display as well, for a session whose window manager does not
        // carry out the full-screen request (or that has none).
        x = y = 0;
        width = desktop.w;
        height = desktop.h;
    }
    g_window = SDL_CreateWindow(settings.title.c_str(), x, y, width, height, flags);
    if (!g_window)
        return Failed(settings.fullscreen ? WindowResult::DisplayModeFailed : WindowResult::WindowFailed);
    g_context = SDL_GL_CreateContext(g_window);
    if (!g_context) {
        const WindowResult result = Failed(WindowResult::WindowFailed);
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
        return result;
    }
    SDL_GL_MakeCurrent(g_window, g_context);
    ++g_contextNumber;
    // Adaptive sync tears a late frame instead of waiting a whole refresh for it.
    if (!settings.vsync || (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0))
        SDL_GL_SetSwapInterval(0);
    g_finishOnSwap = SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0;
    WatchDisplayFaults();
    return WindowResult::Ok;
}

void CloseWindow()
{
    if (CurrentDisplayFault() == DisplayFault::ConnectionLost) {
        // Every call would go to a dead connection; the process is about to end.
        g_context = nullptr;
        g_window = nullptr;
        return;
    }
    if (g_context) {
        SDL_GL_MakeCurrent(g_window, nullptr);
        SDL_GL_DeleteContext(g_context);
        g_context = nullptr;
    }
    if (g_window) {
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
    }
}

bool IsWindowOpen() { return g_window != nullptr; }

unsigned ContextNumber() { return g_contextNumber; }

std::string WindowError() { return g_error; }

bool LeaveFullscreen()
{
    if (!g_window || (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN) == 0)
        return false;
    g_fullscreenFlags = SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowAlwaysOnTop(g_window, SDL_FALSE);
    SDL_SetWindowFullscreen(g_window, 0);
    return true;
}

void ReturnToFullscreen()
{
    if (!g_window)
        return;
    SDL_SetWindowFullscreen(g_window, g_fullscreenFlags);
    SDL_SetWindowAlwaysOnTop(g_window, SDL_TRUE);
    SDL_RaiseWindow(g_window);
}

void SwapWindow()
{
    if (!g_window)
        return;
    // A swap of a window that is not on screen (the offscreen driver's) flushes nothing, so
    // the software renderer would keep every frame's queued commands until something reads.
    if (g_finishOnSwap)
        glFinish();
    SDL_GL_SwapWindow(g_window);
}

void DrawableSize(int& width, int& height)
{
    width = height = 0;
    if (g_window)
        SDL_GL_GetDrawableSize(g_window, &width, &height);
}

void WindowSize(int& width, int& height)
{
    width = height = 0;
    if (g_window)
        SDL_GetWindowSize(g_window, &width, &height);
}

WindowEvents PumpWindowEvents()
{
    WindowEvents result;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0)
        result.closeRequested = true;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: result.closeRequested = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: result.focusGained = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: result.focusLost = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: result.resized = true; break;
        default: break;
        }
    }
    // Events that neither this pump nor the input layer reads (touch, drops, audio devices,
    // sensors, display changes) are dropped so they cannot fill the queue in a long session.
    SDL_FlushEvents(SDL_APP_TERMINATING, SDL_LOCALECHANGED);
    SDL_FlushEvents(SDL_DISPLAYEVENT, SDL_DISPLAYEVENT);
    SDL_FlushEvents(SDL_SYSWMEVENT, SDL_SYSWMEVENT);
    SDL_FlushEvents(SDL_FINGERDOWN, SDL_RENDER_DEVICE_RESET);
    return result;
}

void SetWindowTitle(const std::string& title)
{
    if (g_window)
        SDL_SetWindowTitle(g_window, title.c_str());
}

std::string GetWindowTitle() { return g_window ? SDL_GetWindowTitle(g_window) : ""; }

void MinimizeWindow()
{
    if (g_window)
        SDL_MinimizeWindow(g_window);
}

void RestoreWindow(int x, int y, int width, int height)
{
    if (!g_window)
        return;
    SDL_RestoreWindow(g_window);
    SDL_SetWindowPosition(g_window, x, y);
    SDL_SetWindowSize(g_window, width, height);
}

void ShowCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void* NativeWindowHandle() { return g_window; }

} // namespace platform
