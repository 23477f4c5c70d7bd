#pragma once
// Command-line options. All are additive: with none the game runs as designed (full screen)
// or as the player's settings say; an option holds for its run only.
#include "app/Settings.h"

#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool windowed = false; // an ordinary window at (300, 150) instead of full screen
    int playLevel = -1;    // --play N: start entry N of the free-play list at once
    bool autoplay = false; // --autoplay: the game plays the songs itself
    std::string replayFile; // --replay FILE: keys from a journal file, at a fixed frame length
    std::optional<WindowSize> windowSize; // --window-size WxH: the window's size
    double frameMs = 0.0;   // --frame-ms N: the test clock, N ms of game time a frame (0: real time)
    bool quitAfterSong = false; // --quit-after-song: end after the first song, print its result
    bool help = false;      // --help: print the usage and end
    bool vsync = true;      // --no-vsync: swap without waiting for the display (false overrides the setting)
    int frameCap = 0;       // --frame-cap FPS: at most this many frames a second (0: the setting)
    std::string songFolder;  // --song DIR: play a song folder (song.ini, notes.mid/.chart, stems) at once
    std::string difficulty = "medium"; // --difficulty easy|medium|hard|expert, for --song
    std::vector<std::string> libraryFolders; // --songs DIR (repeatable): more song-library folders
    bool scan = false; // --scan: scan the song library, print what was found and end
};

// The settings as this run's command line changes them (--windowed: a window; --window-size:
// a window of that size; --songs: more library folders).
SettingsValues WithCommandLine(SettingsValues settings, const AppOptions& options);

// Parses argv[1..]; on an unknown or malformed option returns nothing and sets error.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& arguments, std::string& error);

extern const char* const kUsage;
