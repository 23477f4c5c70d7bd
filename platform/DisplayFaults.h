#pragma once
// Faults of the window's X display. Xlib's own handlers end the process from inside the
// failing call (exit while the battle thread still runs), so the window installs handlers that
// only record the fault and say it on standard error: the frame loop then ends the run through
// the game's own shutdown. Nothing is installed for displays that are not X (offscreen tests).
namespace platform {

enum class DisplayFault {
    None,
    ProtocolError,  // the server refused a request; the connection still works
    ConnectionLost, // the server went away or closed the connection: no X call can succeed
};

// Installs the handlers for the display of the open window (NativeWindowHandle) and forgets
// any earlier fault.
void WatchDisplayFaults();
// The most serious fault since WatchDisplayFaults.
DisplayFault CurrentDisplayFault();

} // namespace platform
