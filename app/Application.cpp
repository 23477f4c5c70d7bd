/*
 * Carries one run of the game from settings to exit code: Open prepares settings, clock, window
 * and game in that order, Frame repeats until it returns false, and Close undoes the work. A
 * replay file takes one of two paths: a journal of frames sends its keys into the input queue on
 * the manual clock, while a recorded run is handed to the game to watch. Meanwhile the game's
 * callbacks feed the recorder with plays and spells, and after each tick FollowSongForReplays
 * looks for a newly loaded song, a finished pause or a final result.
 */
#include "app/Application.h"

#include "app/FramePump.h"
#include "app/GammaRamp.h"
#include "app/Settings.h"
#include "game/Game.h"
#include "media/Font.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/DisplayFaults.h"
#include "platform/FileSystem.h"
#include "platform/FontRasterizer.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "quest/WorldMap.h"
#include "rhythm/SongChart.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/TimingOffsets.h"

#include <algorithm>
#include <cstdio>

namespace {

// Full screen with the mode switch: leaving the game minimises it and gives the cursor back;
// returning restores the window over the whole 800 by 600 screen and hides the cursor again.
void HandleFocus(const platform::WindowEvents& events)
{
    // Should one pump report both changes, the loss is handled first, so the window ends up
    // restored with the cursor hidden.
    if (events.focusLost) {
        platform::MinimizeWindow();
        platform::ShowCursor(true);
    }
    if (events.focusGained) {
        platform::RestoreWindow(0, 0, framepump::kScreenWidth, framepump::kScreenHeight);
        platform::ShowCursor(false);
    }
}

platform::WindowSettings WindowFor(const SettingsValues& settings)
{
    platform::WindowSettings window;
    window.title = "Bardwyn";
    window.fullscreen = settings.display != DisplayMode::Window;
    window.desktopFullscreen = settings.display == DisplayMode::Desktop;
    window.vsync = settings.verticalSync;
    // A default WindowSize means that no size was chosen, so width, height and position keep the
    // platform's own values.
    if (settings.display == DisplayMode::Window && settings.windowSize != WindowSize()) {
        // The designed window stays at (300, 150); another size is centred on the display.
        window.width = settings.windowSize.width;
        window.height = settings.windowSize.height;
        window.x = window.y = platform::WindowSettings::kCentred;
    }
    return window;
}

// The layout follows the drawable's size, and the font its scale.
void FollowDrawableSize()
{
    int width = 0, height = 0;
    platform::DrawableSize(width, height);
    // A drawable without area, as a minimised window may report, keeps the layout and font scale
    // of the last usable size.
    if (width <= 0 || height <= 0)
        return;
    framepump::ResizeScene(width, height, CSettings::Instance().Values().layout == LayoutFit::FillWidth);
    CFont::Instance().FollowLayoutScale();
}

// Said on standard error and shown: a replay that cannot be played.
void TellReplayFault(const std::string& text)
{
    std::fprintf(stderr, "bardwyn: %s\n", text.c_str());
    platform::ShowMessageBox(text, "Cannot play the replay", platform::MessageIcon::Warning);
}

} // namespace

CApplication::CApplication(const AppOptions& options) : options(options) {}

CApplication::~CApplication() { Close(); }

bool CApplication::Open()
{
    CSettings& settings = CSettings::Instance();
    settings.Load(CSettings::DefaultPath());
    // Command-line choices go over the loaded file before anything below reads Values(), so the
    // mixer buffer, timing offsets and window all follow them.
    settings.Override(WithCommandLine(settings.Values(), options));
    platform::SetMixerBufferSamples(settings.Values().mixerBufferSamples);
    // Reading the replay before the window exists means a damaged file leaves nothing to shut
    // down: opened stays false and Close just returns -1.
    if (!options.replayFile.empty() && !ReadReplayOption()) {
        openFailed = true;
        return false;
    }
    // A journal of frames counts frames of the test clock; a replay of a run plays at any
    // frame rate, with its music on the real clock unless --frame-ms asks for the test clock.
    if (replay || options.frameMs > 0.0)
        platform::UseManualClock(true);
    SongTimingOffsets() = TimingOffsetsOf(settings.Values());
    platform::PrepareFontMatching(); // while the window opens
    const platform::WindowSettings window = WindowFor(settings.Values());
    const platform::WindowResult result = platform::OpenWindow(window);
    if (result != platform::WindowResult::Ok) {
        // Said on standard error as well: without a display nobody sees a message box.
        std::fprintf(stderr, "bardwyn: %s: %s\n",
                     result == platform::WindowResult::DisplayModeFailed ? "cannot switch the display to full screen"
                                                                          : "cannot open the game's window",
                     platform::WindowError().c_str());
        if (result == platform::WindowResult::DisplayModeFailed)
            platform::ShowMessageBox("Cannot change to selected desktop resolution.", "", platform::MessageIcon::Error);
        openFailed = true;
        return false;
    }
    // Set before the game starts, so that Close shuts down the game and the window even when
    // WatchReplay fails below.
    opened = true;
    platform::WindowSize(openedSize.width, openedSize.height);

    CGame& game = TheGame();
    // InitGL selects projection mode 0 but leaves applying it to FollowDrawableSize, which needs
    // the mode already chosen.
    framepump::InitGL(game);
    FollowDrawableSize();
    if (window.fullscreen)
        platform::ShowCursor(false);
    // Both callbacks hold this object's address, so it must outlive every play and spell the game
    // reports.
    game.noteTrack.SetPlayRecorder([this](const PlayEvent& event, double songTime) { recorder.Record(event, songTime); });
    game.SetSpellRecorder([this](int spell, double songTime) { recorder.RecordSpell(spell, songTime); });
    // A recorded run comes before a song folder, and a folder before a free-play level; a negative
    // playLevel starts no song.
    if (replayedRun) {
        if (!game.WatchReplay(*replayedRun)) {
            openFailed = true;
            return false;
        }
    } else if (!options.songFolder.empty())
        game.PlaySongFolder(options.songFolder, options.difficulty);
    else if (options.playLevel >= 0)
        game.PlayFreePlayLevel(options.playLevel);
    return true;
}

double CApplication::FrameSeconds() const
{
    // An explicit frame length wins over the journal's: 20 ms gives 0.02 seconds a frame instead
    // of 1/30.
    if (options.frameMs > 0.0)
        return options.frameMs * 0.001;
    return replay ? kReplayFrameSeconds : 0.0;
}

bool CApplication::Frame()
{
    // The keys enter the queue ahead of the event pump and the tick. The counter has not moved on
    // yet, so the first call pushes the entries of frame 0.
    if (replay)
        replay->PushDue(frame);
    if (FrameSeconds() > 0.0)
        platform::AdvanceManualClock(FrameSeconds());
    ++frame;
    const platform::WindowEvents events = platform::PumpWindowEvents();
    if (CSettings::Instance().Values().display == DisplayMode::ModeSwitch)
        HandleFocus(events);
    // Unlike the minimising above, the pause applies in every display mode.
    if (events.focusLost)
        TheGame().PauseSongOnFocusLoss();
    if (events.resized)
        FollowDrawableSize();
    // Outside play the keys are let go on each frame, or one held at the song's last note could
    // stay down in the screens that follow.
    if (options.autoplay) {
        CGame& game = TheGame();
        if (game.state == kStatePlaying)
            autoPlayer.Step(game.noteTrack);
        else
            autoPlayer.ReleaseAll();
    }
    if (events.closeRequested || !framepump::DrawFrame())
        return false;
    // Comes before the quit test, so a run that ends the process in this very frame has its replay
    // saved first.
    FollowSongForReplays();
    if (options.quitAfterSong && SongEnded())
        return false;
    platform::SwapWindow();
    if (platform::CurrentDisplayFault() != platform::DisplayFault::None)
        return false;
    framepump::CountFrameForTitle();
    WaitForFrameCap();
    return true;
}

bool CApplication::SongEnded()
{
    const int state = TheGame().state;
    if (state == kStatePlaying)
        songSeen = true;
    // A victory or defeat counts only after a frame of play has been seen, so an end state present
    // at the start does not quit.
    if (!songSeen || (state != kStateVictory && state != kStateDefeat))
        return false;
    const ReplayResult result = CurrentResult();
    std::printf("result score=%d hit=%d missed=%d streak=%d\n", result.score, result.hit, result.missed, result.streak);
    std::fflush(stdout);
    // A differing result is only reported; it changes neither the return value nor the exit code.
    if (replayedRun && !(result == replayedRun->result))
        std::fprintf(stderr, "bardwyn: the replay recorded score=%d hit=%d missed=%d streak=%d accuracy=%.1f\n",
                     replayedRun->result.score, replayedRun->result.hit, replayedRun->result.missed,
                     replayedRun->result.streak, replayedRun->result.accuracy);
    return true;
}

ReplayResult CApplication::CurrentResult() const
{
    const CPlayerStats& stats = CPlayerStats::Instance();
    // Both the saved result and the one compared with a replay come from here, so their accuracy
    // goes through the same conversion.
    return {stats.score, stats.notesHit, stats.notesMissed, stats.streak, ReplayAccuracy(RunAccuracy(stats))};
}

bool CApplication::ReadReplayOption()
{
    constexpr size_t kLargestJournal = 64u << 20;
    const std::string& path = options.replayFile;
    std::vector<unsigned char> bytes;
    if (!platform::ReadWholeFile(path, bytes, kLargestJournal)) {
        TellReplayFault("cannot read the replay file " + path);
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string error;
    // The content decides the format, not the file name. On success exactly one of replayedRun and
    // replay is set, and the rest of the class tells the two kinds apart by that.
    if (LooksLikeReplay(text)) {
        replayedRun = ParseReplay(text, error);
        if (replayedRun)
            return true;
    } else {
        replay = CInputJournal::Parse(text, error);
        if (replay)
            return true;
    }
    TellReplayFault("the replay file " + path + " is damaged: " + error);
    return false;
}

void CApplication::FollowSongForReplays()
{
    CGame& game = TheGame();
    // Comparing a count of loads, not the song itself, makes a second go at the same song a new
    // run as well.
    if (game.SongsLoaded() != songsFollowed) {
        songsFollowed = game.SongsLoaded();
        runEnded = false;
        // A pause left open by the previous song must not be charged to this one.
        pausedSince.reset();
        if (game.InPractice() || game.WatchingReplay()) { // no run of the player's to keep
            recorder.Drop();
            return;
        }
        Replay song;
        song.gameVersion = kGameVersion;
        if (const SongFolderPlay* folder = game.PlayingSongFolder()) {
            song.folder = folder->folder.folder;
            // The enum's value is the index, so the names in kReplayDifficulties must stand in the
            // enum's order.
            song.difficulty = kReplayDifficulties[static_cast<int>(folder->difficulty)];
        } else {
            song.chart = game.SongChartFile();
            // The clamp keeps the index inside the table: a difficulty of -1 is recorded under
            // entry 0.
            song.difficulty = kReplayDifficulties[std::clamp(CWorldMap::Instance().difficulty, 0, CWorldMap::kHardest)];
        }
        song.audioOffsetMs = SongTimingOffsets().audioMs;
        song.videoOffsetMs = SongTimingOffsets().videoMs;
        recorder.Begin(std::move(song));
    }
    // Pauses are followed before the end is tested, so one that closes in the final frame is
    // recorded before Finish.
    FollowPauses();
    if (runEnded || (game.state != kStateVictory && game.state != kStateDefeat))
        return;
    // The end state lasts for many frames, but the run is saved once. The flag is set before the
    // attempt, so a failed save is not repeated on each frame.
    runEnded = true;
    std::string why;
    if (recorder.Recording() && !recorder.Finish(CurrentResult(), ReplayFolder(), &why))
        std::fprintf(stderr, "bardwyn: the replay of this run could not be saved: %s\n", why.c_str());
}

void CApplication::FollowPauses()
{
    CGame& game = TheGame();
    // Leaving the playing state also ends a pause, so giving up from a paused song still records
    // how long it stood.
    const bool paused = game.state == kStatePlaying && game.noteTrack.IsPaused();
    if (paused && !pausedSince) {
        pausedSince = platform::PerformanceCounter();
        pausedAt = game.noteTrack.JudgedUntil();
    } else if (!paused && pausedSince) {
        const double seconds = static_cast<double>(platform::PerformanceCounter() - *pausedSince) /
                               static_cast<double>(platform::PerformanceFrequency());
        recorder.RecordPause(pausedAt, seconds);
        pausedSince.reset();
    }
}

void CApplication::WaitForFrameCap()
{
    const int cap = CSettings::Instance().Values().frameCap;
    // A cap of 0 or less means no limit. On the manual clock a frame's length in game time is
    // already fixed, so waiting would only slow the run.
    if (cap <= 0 || platform::IsManualClock())
        return;
    const int64_t length = platform::PerformanceFrequency() / cap;
    // Counting from the last target, not from now, lets a slightly late frame be made up. With a
    // length of 10 and a target of 100, a call at 105 waits until 110. After a stall until 500 the
    // target becomes 490, already past, so at most one frame length is caught up.
    nextFrameCounter = std::max(nextFrameCounter + length, platform::PerformanceCounter() - length);
    platform::SleepUntil(nextFrameCounter);
}

void CApplication::KeepResizedWindowSize()
{
    int width = 0, height = 0;
    platform::WindowSize(width, height);
    const auto storable = [](int side) { return side >= kSmallestWindowSide && side <= kLargestWindowSide; };
    // The size is kept only in window mode, and only when it changed and both sides are in range;
    // one unusable side leaves the stored size alone.
    if (CSettings::Instance().Values().display != DisplayMode::Window || WindowSize{width, height} == openedSize ||
        !storable(width) || !storable(height))
        return;
    SettingsValues values = CSettings::Instance().Values();
    values.windowSize = {width, height};
    CSettings::Instance().Store(values);
}

int CApplication::Close()
{
    if (opened) {
        // Cleared first, so a second call, such as the destructor's, skips the shutdown and only
        // works out the exit code.
        opened = false;
        KeepResizedWindowSize();
        TheGame().Shutdown();
        // The gamma ramp belongs to the window, so it goes back before CloseWindow; with the
        // display connection lost there is nothing left to send it to.
        if (platform::CurrentDisplayFault() != platform::DisplayFault::ConnectionLost)
            RestoreGammaAtExit();
        platform::CloseWindow();
    }
    if (openFailed)
        return -1;
    return platform::CurrentDisplayFault() == platform::DisplayFault::None ? 0 : 1;
}

int RunApplication(const AppOptions& options)
{
    CApplication application(options);
    if (application.Open())
        while (application.Frame()) {
        }
    return application.Close();
}
