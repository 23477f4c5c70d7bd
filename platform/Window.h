#pragma once
// The game's one window with its OpenGL compatibility context (double buffer, 16-bit depth,
// 8-bit stencil), made current on the calling thread, which must stay the main thread.
#include <string>

namespace platform {

struct WindowSettings {
    static constexpr int kCentred = -1; // as x or y: centred on the display
    std::string title;
    int x = 300;
    int y = 150;
    int width = 800;
    int height = 600;
    bool fullscreen = true; // switches the display to width by height
    // With fullscreen: covers the display at the desktop's own resolution, no mode switch
    // (width and height are then ignored). A window (fullscreen false) can be resized.
    bool desktopFullscreen = false;
    bool vsync = true;      // swaps wait for the display (adaptive where the driver offers it)
};

enum class WindowResult { Ok, DisplayModeFailed, WindowFailed };

// Opens the window and makes its GL context current. Unless SDL_VIDEODRIVER names a driver,
// only the video drivers that show a window are tried: without a display the result is
// WindowFailed, never a game running unseen on SDL's offscreen or dummy driver.
WindowResult OpenWindow(const WindowSettings& settings);
// SDL's reason for the last OpenWindow that did not give Ok.
std::string WindowError();
// Destroys context and window; the display mode returns to the desktop's. After the X
// connection was lost (DisplayFaults.h) only forgets them.
void CloseWindow();
bool IsWindowOpen();
// Different for every context OpenWindow made: GL names kept from an older context are no
// names in the current one.
unsigned ContextNumber();

void SwapWindow();
// The size of the window's GL drawable in pixels (on a high-DPI screen more than the window's
// own size); 0 by 0 when no window is open.
void DrawableSize(int& width, int& height);
// The window's own size in screen coordinates; 0 by 0 when no window is open.
void WindowSize(int& width, int& height);

struct WindowEvents {
    bool closeRequested = false; // the window's close button or the session asked to quit
    bool focusGained = false;
    bool focusLost = false;
    bool resized = false; // the drawable size changed; DrawableSize tells the new one
};
// Takes the window and quit events from the event queue. Keyboard, mouse and joystick
// events stay queued for the input layer, which reads them itself; the device state
// (keys down, axes) is brought up to date by this call.
WindowEvents PumpWindowEvents();

void SetWindowTitle(const std::string& title);
std::string GetWindowTitle();
void MinimizeWindow();
// Restores a minimised window at the given place and size.
void RestoreWindow(int x, int y, int width, int height);
void ShowCursor(bool visible);
// Takes a full-screen window out of full screen (and off the top of the others) so that a
// dialog can show in front of it; true when it was full screen. ReturnToFullscreen puts it
// back. Nothing happens without a window or for a window that is not full screen.
bool LeaveFullscreen();
void ReturnToFullscreen();

// The SDL_Window* behind the window (null when none is open), for the other platform services.
void* NativeWindowHandle();

} // namespace platform
