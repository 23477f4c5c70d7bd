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
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/TimingOffsets.h"

#include <algorithm>
#include <cstdio>

namespace {

// Full screen with the mode switch: leaving the game minimises it and gives the cursor back;
// returning restores the window over the whole 800 by 600 screen and hides the cursor again.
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

platform::WindowSettings WindowFor(const SettingsValues& settings)
{
    platform::WindowSettings window;
    window.title = "Bardwyn";
    window.fullscreen = settings.display != DisplayMode::Window;
    window.desktopFullscreen = settings.display == DisplayMode::Desktop;
    window.vsync = settings.verticalSync;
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
    if (width <= 0 || height <= 0)
        return;
    framepump::ResizeScene(width, height, CSettings::Instance().Values().layout == LayoutFit::FillWidth);
    CFont::Instance().FollowLayoutScale();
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
    CSettings& settings = CSettings::Instance();
    settings.Load(CSettings::DefaultPath());
    settings.Override(WithCommandLine(settings.Values(), options));
    platform::SetMixerBufferSamples(settings.Values().mixerBufferSamples);
    if (!options.replayFile.empty()) {
        replay = ReadReplay(options.replayFile);
        if (!replay) {
            openFailed = true;
            return false;
        }
    }
    if (!options.replayFile.empty() || options.frameMs > 0.0)
        platform::UseManualClock(true);
    SongTimingOffsets() = TimingOffsetsOf(settings.Values());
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
    opened = true;
    platform::WindowSize(openedSize.width, openedSize.height);

    CGame& game = TheGame();
    framepump::InitGL(game);
    FollowDrawableSize();
    if (window.fullscreen)
        platform::ShowCursor(false);
    if (!options.songFolder.empty())
        game.PlaySongFolder(options.songFolder, options.difficulty);
    else if (options.playLevel >= 0)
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
    if (CSettings::Instance().Values().display == DisplayMode::ModeSwitch)
        HandleFocus(events);
    if (events.focusLost)
        TheGame().PauseSongOnFocusLoss();
    if (events.resized)
        FollowDrawableSize();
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
    const int cap = CSettings::Instance().Values().frameCap;
    if (cap <= 0 || platform::IsManualClock())
        return;
    const int64_t length = platform::PerformanceFrequency() / cap;
    nextFrameCounter = std::max(nextFrameCounter + length, platform::PerformanceCounter() - length);
    platform::SleepUntil(nextFrameCounter);
}

void CApplication::KeepResizedWindowSize()
{
    int width = 0, height = 0;
    platform::WindowSize(width, height);
    const auto storable = [](int side) { return side >= kSmallestWindowSide && side <= kLargestWindowSide; };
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
        opened = false;
        KeepResizedWindowSize();
        TheGame().Shutdown();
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
