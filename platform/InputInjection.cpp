/*
 * Queues an otherwise zeroed SDL keyboard event with scancode, state and time, so its keycode
 * field stays zero.
 */
#include "platform/InputInjection.h"

#include <SDL.h>

namespace platform {

void PushKeyEvent(int key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(key);
    event.key.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

} // namespace platform
