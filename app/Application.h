#pragma once
// The process's game run: opens the window, runs frames until the game or the window asks
// to end, and shuts everything down in order.
#include "app/Options.h"

// Returns the process exit code: 0 after a normal end, -1 when the window or the display
// mode cannot be set up.
int RunApplication(const AppOptions& options);
