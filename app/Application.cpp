#include "app/Application.h"

#include "app/FramePump.h"
#include "app/GammaRamp.h"
#include "game/Game.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "rhythm/PlayerStats.h"

#include <algorithm>
#include <cstdio>

namespace {

// Full screen: leaving the game minimises it and gives the cursor back; returning restores
// the window over the whole 800 by 600 screen and hides the cursor again.
void HandleFocus(const platform::WindowEvents& events)
{
    if (events.focusLost) {
        platform::MinimizeWindow();
        platform::ShowCursor(true);
    }
    if (events.focusGained) {
        platform::RestoreWindow(0, 0, framepump::kScreenWidth, framepump::kScreenHeight);
        platform::ShowCursor(false);
    }
}

// The journal of a replay file; nothing, said on standard error, when it cannot be read.
std::optional<CInputJournal> ReadReplay(const std::string& path)
{
    constexpr size_t kLargestJournal = 16u << 20;
    std::vector<unsigned char> bytes;
    if (!platform::ReadWholeFile(path, bytes, kLargestJournal)) {
        std::fprintf(stderr, "bardwyn: cannot read the replay file %s\n", path.c_str());
        return std::nullopt;
    }
    std::string error;
    auto journal = CInputJournal::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    if (!journal)
        std::fprintf(stderr, "bardwyn: %s: %s\n", path.c_str(), error.c_str());
    return journal;
}

} // namespace

CApplication::CApplication(const AppOptions& options) : options(options) {}

CApplication::~CApplication() { Close(); }

bool CApplication::Open()
{
    if (!options.replayFile.empty()) {
        replay = ReadReplay(options.replayFile);
        if (!replay) {
            openFailed = true;
            return false;
        }
    }
    if (!options.replayFile.empty() || options.frameMs > 0.0)
        platform::UseManualClock(true);
    platform::WindowSettings settings;
    settings.title = "Bardwyn";
    settings.fullscreen = !options.windowed;
    settings.vsync = options.vsync;
    switch (platform::OpenWindow(settings)) {
    case platform::WindowResult::Ok: break;
    case platform::WindowResult::DisplayModeFailed:
        platform::ShowMessageBox("Cannot change to selected desktop resolution.", "", platform::MessageIcon::Error);
        openFailed = true;
        return false;
    case platform::WindowResult::WindowFailed: openFailed = true; return false;
    }
    opened = true;

    CGame& game = TheGame();
    framepump::InitGL(game);
    framepump::ResizeScene(framepump::kScreenWidth, framepump::kScreenHeight);
    if (settings.fullscreen)
        platform::ShowCursor(false);
    if (options.playLevel >= 0)
        game.PlayFreePlayLevel(options.playLevel);
    return true;
}

double CApplication::FrameSeconds() const
{
    if (options.frameMs > 0.0)
        return options.frameMs * 0.001;
    return replay ? kReplayFrameSeconds : 0.0;
}

bool CApplication::Frame()
{
    if (replay)
        replay->PushDue(frame);
    if (FrameSeconds() > 0.0)
        platform::AdvanceManualClock(FrameSeconds());
    ++frame;
    const platform::WindowEvents events = platform::PumpWindowEvents();
    if (!options.windowed)
        HandleFocus(events);
    if (options.autoplay) {
        CGame& game = TheGame();
        if (game.state == kStatePlaying)
            autoPlayer.Step(game.noteTrack);
        else
            autoPlayer.ReleaseAll();
    }
    if (events.closeRequested || !framepump::DrawFrame())
        return false;
    if (options.quitAfterSong && SongEnded())
        return false;
    platform::SwapWindow();
    framepump::CountFrameForTitle();
    WaitForFrameCap();
    return true;
}

bool CApplication::SongEnded()
{
    const int state = TheGame().state;
    if (state == kStatePlaying)
        songSeen = true;
    if (!songSeen || (state != kStateVictory && state != kStateDefeat))
        return false;
    const CPlayerStats& stats = CPlayerStats::Instance();
    std::printf("result score=%d hit=%d missed=%d streak=%d\n", stats.score, stats.notesHit, stats.notesMissed,
                stats.streak);
    std::fflush(stdout);
    return true;
}

void CApplication::WaitForFrameCap()
{
    if (options.frameCap <= 0.0 || platform::IsManualClock())
        return;
    const int64_t frequency = platform::PerformanceFrequency();
    const int64_t length = static_cast<int64_t>(static_cast<double>(frequency) / options.frameCap);
    nextFrameCounter = std::max(nextFrameCounter + length, platform::PerformanceCounter() - length);
    platform::SleepUntil(nextFrameCounter);
}

int CApplication::Close()
{
    if (opened) {
        opened = false;
        TheGame().Shutdown();
        RestoreGammaAtExit();
        platform::CloseWindow();
    }
    return openFailed ? -1 : 0;
}

int RunApplication(const AppOptions& options)
{
    CApplication application(options);
    if (application.Open())
        while (application.Frame()) {
        }
    return application.Close();
}
