// A player's session as the frame pump runs it, on the manual clock at 60 frames a second of
// game time, drawn as fast as the machine allows: start-up to the first splash frame, the
// main menu with a few strums, the level load behind the loading page and twenty seconds of
// the warm-up song played by the autoplayer. Prints per phase the CPU-ms per frame, the frame
// time median, p99 and max, frames over 33 ms, resident memory, and the CPU share of every
// thread (llvmpipe-N are the software renderer's), and writes a screenshot of each phase's
// last frame.
// Usage: bench_play_session DATA_DIR [SHOT_PREFIX]
// Run under Xvfb and with SDL_VIDEODRIVER=offscreen; pin with taskset -c 0,1 for two cores.
#include "app/InputJournal.h"
#include "app/FramePump.h"
#include "bench/BenchGame.h"
#include "bench/BenchWindow.h"
#include "bench/ProcessStatus.h"
#include "game/AutoPlayer.h"
#include "game/Game.h"
#include "platform/Clock.h"
#include "platform/InputDevices.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Run time in seconds of every live thread of the process, by "name/tid".
std::map<std::string, double> ThreadCpuSeconds()
{
    std::map<std::string, double> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return threads;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string dir = std::string("/proc/self/task/") + entry->d_name;
        std::string name;
        std::ifstream(dir + "/comm") >> name;
        double nanoseconds = 0;
        std::ifstream(dir + "/schedstat") >> nanoseconds;
        const bool mainThread = std::atoi(entry->d_name) == getpid();
        threads[(mainThread ? std::string("main") : name) + "/" + entry->d_name] = nanoseconds * 1e-9;
    }
    closedir(tasks);
    return threads;
}


double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

class Session {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // One frame: the journal's keys, the autoplayer, the game's tick and the swap. The
    // screenshot, when asked, is read before the swap.
    bool Frame(const char* shot = nullptr)
    {
        const Clock::time_point start = Clock::now();
        journal.PushDue(frame);
        CGame& game = TheGame();
        if (autoplay && game.state == kStatePlaying)
            autoPlayer.Step(game.noteTrack);
        platform::AdvanceManualClock(kFrameSeconds);
        platform::PumpWindowEvents();
        const bool running = framepump::DrawFrame();
        if (shot)
            bench::WriteScreenshot(shot);
        platform::SwapWindow();
        ++frame;
        frameSeconds.push_back(Since(start));
        return running;
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            if (!Frame())
                return false;
        }
        return done();
    }
    void Tap(DikCode key) { journal.Tap(frame + 1, key, 2); }

    void BeginPhase()
    {
        frameSeconds.clear();
        cpuStart = ProcessCpuSeconds();
        threadsStart = ThreadCpuSeconds();
        wallStart = Clock::now();
    }
    void EndPhase(const char* name)
    {
        const double wall = Since(wallStart);
        const double cpu = ProcessCpuSeconds() - cpuStart;
        const auto frames = static_cast<double>(frameSeconds.size());
        const long over33 = std::count_if(frameSeconds.begin(), frameSeconds.end(), [](double s) { return s > 0.033; });
        std::printf("%-6s %5zu frames %6.1f fps  cpu %6.2f ms/frame (%.2f cores)  frame median %5.2f p99 %6.2f max %6.2f ms  "
                    "over 33 ms %ld  rss %.0f MB (anon %.0f, file %.0f, peak %.0f)\n",
                    name, frameSeconds.size(), frames / wall, 1000.0 * cpu / frames, cpu / wall,
                    1000.0 * Percentile(frameSeconds, 0.5), 1000.0 * Percentile(frameSeconds, 0.99),
                    1000.0 * Percentile(frameSeconds, 1.0), over33, StatusMegabytes("VmRSS"),
                    StatusMegabytes("RssAnon"), StatusMegabytes("RssFile"), StatusMegabytes("VmHWM"));
        // Threads by name: the renderer's workers summed, ours one by one.
        std::map<std::string, double> byName;
        for (const auto& [thread, seconds] : ThreadCpuSeconds()) {
            const auto before = threadsStart.find(thread);
            const double spent = seconds - (before == threadsStart.end() ? 0.0 : before->second);
            std::string name = thread.substr(0, thread.find('/'));
            if (name.rfind("llvmpipe", 0) == 0)
                name = "llvmpipe (all)";
            byName[name] += spent;
        }
        std::printf("       threads:");
        for (const auto& [thread, seconds] : byName)
            if (seconds > 0.0005)
                std::printf("  %s %.0f%% (%.3f cores)", thread.c_str(), cpu > 0 ? 100.0 * seconds / cpu : 0.0,
                            seconds / wall);
        std::printf("\n");
    }

    CInputJournal journal;
    CAutoPlayer autoPlayer;
    bool autoplay = false;
    int64_t frame = 0;
    std::vector<double> frameSeconds;

private:
    double cpuStart = 0;
    std::map<std::string, double> threadsStart;
    Clock::time_point wallStart;
};

bool MenuAt(int page)
{
    if (TheGame().state != kStateMenu || g_currentPage != page)
        return false;
    const MenuPage* record = CMenuSystem::Instance().Page(page);
    return record && (record->effect == MenuEffect::Idle || record->effect == MenuEffect::None);
}

std::string ShotPath(const std::string& prefix, const char* phase) { return prefix + "-" + phase + ".ppm"; }

} // namespace

int main(int argc, char** argv)
{
    const Clock::time_point processStart = Clock::now();
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: bench_play_session DATA_DIR [SHOT_PREFIX]\n");
        return 2;
    }
    const std::string shots = argc > 2 ? argv[2] : "";
    bench::OpenSeconds openSeconds;
    CGame* const opened = bench::OpenBenchGame(&openSeconds);
    if (!opened)
        return 1;
    CGame& game = *opened;
    std::srand(1); // the same camera shots and battle draws in every run, for the screenshots
    Session session;
    const Clock::time_point firstFrame = Clock::now();
    session.Frame(shots.empty() ? nullptr : ShotPath(shots, "splash").c_str());
    std::printf("start-up to the first splash frame: %.3f s (window and GL %.3f, game start-up %.3f, first frame %.3f)\n",
                Since(processStart), openSeconds.window, openSeconds.game, Since(firstFrame));

    if (!session.RunUntil([] { return MenuAt(3); }, 60 * 30)) {
        std::fprintf(stderr, "the main menu did not come up\n");
        return 1;
    }
    session.BeginPhase();
    for (int i = 0; i < 600; ++i) {
        if (i % 60 == 30)
            session.Tap(i < 300 ? DIK_DOWN : DIK_UP);
        session.Frame(i == 599 && !shots.empty() ? ShotPath(shots, "menu").c_str() : nullptr);
    }
    session.EndPhase("menu");

    session.BeginPhase();
    const Clock::time_point loadStart = Clock::now();
    game.PlayFreePlayLevel(3);
    const bool started = session.RunUntil([] { return TheGame().state == kStatePlaying; }, 60 * 20);
    const double longestLoadFrame = session.frameSeconds.empty() ? 0.0 : Percentile(session.frameSeconds, 1.0);
    std::printf("level load: %.3f s to the song's first frame, longest frame %.3f s\n", Since(loadStart),
                longestLoadFrame);
    if (!started) {
        std::fprintf(stderr, "the song did not start\n");
        return 1;
    }
    session.autoplay = true;
    session.BeginPhase();
    for (int i = 0; i < 1200; ++i)
        session.Frame(i == 1199 && !shots.empty() ? ShotPath(shots, "song").c_str() : nullptr);
    // The song's first second, where a load left unfinished would show as a hitch.
    const std::vector<double> firstSecond(session.frameSeconds.begin(), session.frameSeconds.begin() + 60);
    std::printf("song's first 60 frames: longest %.2f ms, frames 1-5:", 1000.0 * Percentile(firstSecond, 1.0));
    for (size_t i = 0; i < 5; ++i)
        std::printf(" %.2f", 1000.0 * firstSecond[i]);
    std::printf(" ms\n");
    session.EndPhase("song");
    session.autoPlayer.ReleaseAll();
    game.Shutdown();
    platform::CloseWindow();
    platform::UseManualClock(false);
    return 0;
}
