#pragma once
// Modal message boxes. A process-wide hook lets tests and headless runs record the
// messages instead of blocking on a dialog.
#include <functional>
#include <string>

namespace platform {

enum class MessageIcon { None, Error, Warning, Information };

// Shows text with caption (either may be empty) and waits until it is dismissed, or
// passes both to the hook when one is set. A full-screen game window leaves full screen
// while the message is shown, so that the dialog is never hidden behind it, and returns
// to full screen after. Main thread only.
void ShowMessageBox(const std::string& text, const std::string& caption, MessageIcon icon = MessageIcon::None);

using MessageBoxHook = std::function<void(const std::string& text, const std::string& caption)>;
// Replaces the dialog for every later message; an empty hook restores the dialog.
void SetMessageBoxHook(MessageBoxHook hook);

} // namespace platform
