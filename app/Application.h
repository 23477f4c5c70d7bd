#pragma once
// The process's game run: opens the window, runs frames until the game or the window asks
// to end, and shuts everything down in order. main runs it whole; the end-to-end tests step
// it frame by frame, so they drive exactly the loop a player's run goes through.
#include "app/InputJournal.h"
#include "app/Options.h"
#include "app/ReplayRecorder.h"
#include "game/AutoPlayer.h"

#include <cstdint>
#include <optional>

class CApplication {
public:
    explicit CApplication(const AppOptions& options);
    ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // With a journal of frames, every frame is this long in game time (the manual clock runs).
    static constexpr double kReplayFrameSeconds = 1.0 / 30.0;

    // Opens the window, starts the game and, with --play, its song. False when the replay
    // file cannot be read (said on standard error), or the window or the display mode cannot
    // be set up (a message box says which).
    bool Open();
    // One frame: window events, the replay's and the autoplayer's keys, the game's tick, the
    // buffer swap and the frame-rate title. False once the game or the window asks to end,
    // or the X display failed; call Close then.
    bool Frame();
    // Shuts the game down and closes the window; returns the process exit code: 0 after a
    // normal end, 1 after a fault of the X display, -1 when Open failed. Safe to call twice.
    int Close();

private:
    // Game time of a frame on the manual clock; 0 on the real clock.
    double FrameSeconds() const;
    // With --quit-after-song: true (and the result printed) once the first song has ended.
    bool SongEnded();
    // Reads --replay FILE: a replay of a run or a journal of frames. False, said on standard
    // error and in a message box, when it cannot be read or is damaged.
    bool ReadReplayOption();
    // The replay journal: a new run begins with every song loaded, and ends with its result.
    void FollowSongForReplays();
    // A pause the song took goes into the journal once it is over, with how long it held.
    void FollowPauses();
    ReplayResult CurrentResult() const;
    void WaitForFrameCap();
    // A window the player resized (now of another size than it opened with) keeps its size
    // for the next start.
    void KeepResizedWindowSize();

    AppOptions options;
    bool songSeen = false;
    int64_t nextFrameCounter = 0;
    CAutoPlayer autoPlayer;
    std::optional<CInputJournal> replay;
    std::optional<Replay> replayedRun; // --replay of a run: its song, offsets and result
    CReplayRecorder recorder;
    std::optional<int64_t> pausedSince; // the counter when the song paused, while it stands paused
    double pausedAt = 0.0;              // the song time it paused at
    int songsFollowed = 0;
    bool runEnded = false;
    int64_t frame = 0;
    bool opened = false;
    bool openFailed = false;
    WindowSize openedSize; // the window's size when it opened
};

// Open, Frame until the end, Close: the exit code.
int RunApplication(const AppOptions& options);
