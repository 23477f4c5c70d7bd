/*
 * Drives the application one frame at a time on a manual clock, with scripted keys and an optional
 * autoplayer as input. The mirror is built before the application, so the working directory is
 * already the copy when the application is constructed. RunUntil, Tap and WaitForMenu all advance
 * through Frame, which does nothing once running is false.
 */
#include "e2e/GameSession.h"

#include "game/Game.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {
std::vector<std::string>& RecordedMessages()
{
    static std::vector<std::string> messages;
    return messages;
}
} // namespace

AppOptions GameSession::WindowedOptions()
{
    AppOptions options;
    options.windowed = true;
    return options;
}

GameSession::GameSession(const AppOptions& options, const std::string& settingsText)
    : mirror(BARDWYN_DATA_DIR),
      configHome(std::filesystem::temp_directory_path() / ("bardwyn-e2e-config-" + std::to_string(::getpid()))),
      application(options)
{
    // The name holds only the process id, so a folder left by an earlier process with the same id
    // is cleared first.
    std::filesystem::remove_all(configHome);
    std::filesystem::create_directories(configHome / "bardwyn");
    if (!settingsText.empty())
        std::ofstream(configHome / "bardwyn" / "settings.ini") << settingsText;
    ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    // The song library's cache, the per-song scores and the replays stay in the run's folder as well.
    ::setenv("XDG_DATA_HOME", (configHome / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (configHome / "cache").c_str(), 1);
    static bool sessionRan = false;
    // A second session returns before opening anything; opened and running stay false, so Frame
    // refuses and Opened gives the reason.
    secondInProcess = sessionRan;
    sessionRan = true;
    if (secondInProcess)
        return;
    // Cleared and hooked before Open, so messages raised while opening are recorded too.
    RecordedMessages().clear();
    platform::SetMessageBoxHook(
        [](const std::string& text, const std::string& caption) { RecordedMessages().push_back(caption + ": " + text); });
    platform::UseManualClock(true);
    opened = application.Open();
    running = opened;
}

GameSession::~GameSession()
{
    // Closes the application while its configuration folder and the mirror still exist.
    Close();
    platform::UseManualClock(false);
    std::error_code ignored;
    std::filesystem::remove_all(configHome, ignored);
}

::testing::AssertionResult GameSession::Opened() const
{
    if (secondInProcess)
        return ::testing::AssertionFailure() << "one game run a process: run each end-to-end test on its own "
                                                "(ctest does; by hand use --gtest_filter)";
    if (!opened)
        return ::testing::AssertionFailure() << "the window could not be opened";
    return ::testing::AssertionSuccess();
}

const std::vector<std::string>& GameSession::Messages() const { return RecordedMessages(); }

void GameSession::SetAutoplay(bool on)
{
    autoplay = on;
    if (!on)
        autoPlayer.ReleaseAll();
}

bool GameSession::Frame(double seconds)
{
    if (!running)
        return false;
    // Keys and frets go in before the clock moves and the application runs, so this frame already
    // sees them.
    journal.PushDue(frame);
    if (autoplay) {
        CGame& game = TheGame();
        if (game.state == kStatePlaying)
            autoPlayer.Step(game.noteTrack);
        else
            autoPlayer.ReleaseAll();
    }
    platform::AdvanceManualClock(seconds);
    running = application.Frame();
    ++frame;
    return running;
}

bool GameSession::RunUntil(const std::function<bool()>& done, double maxSeconds, double frameSeconds)
{
    // The condition is tested before each frame, so one that already holds costs none. With
    // maxSeconds 1.0 and frameSeconds 0.25 five frames run, at 0 to 1.0, and the last return tests
    // once more.
    for (double elapsed = 0.0; elapsed <= maxSeconds; elapsed += frameSeconds) {
        if (done())
            return true;
        if (!Frame(frameSeconds))
            return false;
    }
    return done();
}

void GameSession::Tap(DikCode key)
{
    // From frame N the press goes in at N and the release at N + 2, within the four frames run
    // here.
    journal.Tap(frame, key, 2);
    for (int i = 0; i < 4; ++i)
        Frame();
}

bool GameSession::MenuAt(int page)
{
    if (TheGame().state != kStateMenu || g_currentPage != page)
        return false;
    const MenuPage* record = CMenuSystem::Instance().Page(page);
    return record && (record->effect == MenuEffect::Idle || record->effect == MenuEffect::None);
}

bool GameSession::WaitForMenu(int page, double maxSeconds)
{
    return RunUntil([page] { return MenuAt(page); }, maxSeconds);
}

int GameSession::Close()
{
    // The destructor calls this again after an explicit Close, so each step has to bear repeating.
    autoPlayer.ReleaseAll();
    running = false;
    return application.Close();
}
