/*
 * Reads and sets the gamma ramp through SDL for the window that NativeWindowHandle returns;
 * without a window, or when SDL reports an error, the result is false.
 */
#include "platform/Gamma.h"

#include "platform/Window.h"

#include <SDL.h>

namespace platform {

bool GetWindowGammaRamp(GammaRamp& ramp)
{
    SDL_Window* window = static_cast<SDL_Window*>(NativeWindowHandle());
    return window && SDL_GetWindowGammaRamp(window, ramp.red.data(), ramp.green.data(), ramp.blue.data()) == 0;
}

bool SetWindowGammaRamp(const GammaRamp& ramp)
{
    SDL_Window* window = static_cast<SDL_Window*>(NativeWindowHandle());
    return window && SDL_SetWindowGammaRamp(window, ramp.red.data(), ramp.green.data(), ramp.blue.data()) == 0;
}

} // namespace platform
