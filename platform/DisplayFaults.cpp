#include "platform/DisplayFaults.h"

#include "platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#undef None // Xlib's macro for the null resource, not our fault name

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

// Set from inside Xlib calls on the main thread, read by the frame loop.
std::atomic<DisplayFault> g_fault{DisplayFault::None};

void Record(DisplayFault fault)
{
    if (fault > g_fault.load())
        g_fault.store(fault);
}

int RecordProtocolError(Display* display, XErrorEvent* error)
{
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "bardwyn: the X server refused a request (%s, request %d); the game ends\n", text,
                 error->request_code);
    Record(DisplayFault::ProtocolError);
    return 0;
}

int RecordLostConnection(Display* display)
{
    if (g_fault.load() != DisplayFault::ConnectionLost)
        std::fprintf(stderr, "bardwyn: lost the connection to the X display %s; the game ends\n",
                     DisplayString(display));
    Record(DisplayFault::ConnectionLost);
    return 0;
}

// Returning from here instead of exiting leaves the connection marked broken: every later
// Xlib call on it returns at once, so the frame in progress finishes and the loop sees the fault.
void ContinueAfterLostConnection(Display*, void*) {}

} // namespace

void WatchDisplayFaults()
{
    g_fault.store(DisplayFault::None);
    auto* window = static_cast<SDL_Window*>(NativeWindowHandle());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XSetErrorHandler(RecordProtocolError);
    XSetIOErrorHandler(RecordLostConnection);
    XSetIOErrorExitHandler(info.info.x11.display, ContinueAfterLostConnection, nullptr);
}

DisplayFault CurrentDisplayFault() { return g_fault.load(); }

} // namespace platform
