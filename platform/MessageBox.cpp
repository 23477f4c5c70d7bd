/*
 * Sends a message to the hook if one is set, otherwise to SDL's dialog and, failing that, to
 * standard error, leaving full screen beforehand on each route.
 */
#include "platform/MessageBox.h"

#include "platform/Window.h"

#include <SDL.h>

#include <cstdio>

namespace platform {
namespace {
MessageBoxHook& Hook()
{
    // Built on first use, so a hook can be set even during another file's static initialisation.
    static MessageBoxHook hook;
    return hook;
}

Uint32 SdlFlags(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}
} // namespace

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon)
{
    const bool wasFullscreen = LeaveFullscreen();
    if (Hook())
        Hook()(text, caption);
    // Without a display the dialog cannot open; the message still reaches the player's terminal.
    else if (SDL_ShowSimpleMessageBox(SdlFlags(icon), caption.c_str(), text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    // Only a window this call took out of full screen goes back.
    if (wasFullscreen)
        ReturnToFullscreen();
}

} // namespace platform
