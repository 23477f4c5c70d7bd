#pragma once
// One whole game run for an end-to-end test: the application as main runs it (window, frame
// pump, the game object), on a private mirror of the generated data, with the manual clock
// so that a song plays in a fraction of its length, keys from an input journal and, when
// asked, the autoplayer at the frets. Message boxes are recorded instead of shown.
#include "app/Application.h"
#include "e2e/DataMirror.h"
#include "game/AutoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class GameSession {
public:
    // Seconds of game time per frame: at 15 frames a second a note moves 0.2 a frame, which
    // the autoplayer's aim ahead keeps well inside the hit window, at a quarter of the cost
    // of 60 frames.
    static constexpr double kFrameSeconds = 1.0 / 15.0;

    // settingsText, when given, is the player's settings.ini the run starts with.
    explicit GameSession(const AppOptions& options = WindowedOptions(), const std::string& settingsText = "");
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    static AppOptions WindowedOptions();

    // Whether the application is open and running; says why not otherwise: no window (no
    // video driver), or a second session in one process (the game object starts once a
    // process, so CTest runs each end-to-end test on its own).
    ::testing::AssertionResult Opened() const;
    DataMirror& Data() { return mirror; }
    // XDG_CONFIG_HOME of the run, a temporary folder of its own: settings.ini lands in its bardwyn/.
    // XDG_DATA_HOME and XDG_CACHE_HOME are its data/ and cache/.
    const std::filesystem::path& ConfigHome() const { return configHome; }
    CInputJournal& Journal() { return journal; }
    int64_t FrameNumber() const { return frame; }
    const std::vector<std::string>& Messages() const;

    // The autoplayer plays whenever a song is on (and not paused).
    void SetAutoplay(bool on);

    // One frame: the journal's due keys, the autoplayer, the clock, the application's frame.
    // False once the application has asked to end.
    bool Frame(double seconds = kFrameSeconds);
    // Frames until done() holds; false when it does not within maxSeconds of game time or the
    // application ends first.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds, double frameSeconds = kFrameSeconds);
    // Presses key, holds it two frames, releases it and lets two more frames pass.
    void Tap(DikCode key);

    // The menu shows page, at rest (no fade or slide running), so it takes input.
    static bool MenuAt(int page);
    bool WaitForMenu(int page, double maxSeconds = 20.0);
    // The application's exit code; closes it if it is still open.
    int Close();

private:
    DataMirror mirror;
    std::filesystem::path configHome;
    CApplication application;
    CInputJournal journal;
    CAutoPlayer autoPlayer;
    bool autoplay = false;
    bool opened = false;
    bool secondInProcess = false;
    bool running = false;
    int64_t frame = 0;
};
