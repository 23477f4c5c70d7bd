#pragma once
// bardwyn --scan: scans the song library (updating its cache) without opening a window, prints
// "N songs", the folders skipped with their reasons and the time taken.
#include "app/Options.h"

#include <cstdio>

// Scans the library of the settings' folders and options.libraryFolders, writing to out.
// Returns the process's exit status (0).
int RunLibraryScan(const AppOptions& options, std::FILE* out);
