// "Your songs" over a generated library of 50,000 song folders (song.ini, notes.chart, 1 KB of
// audio each): the memory the library and its browser hold, the cold scan seen from the page,
// and the main thread's CPU per frame of the whole game in the browser at rest, scrolling with
// the strum bar held, typing a search and changing the sort.
//
// Usage: bench_song_browser DATA_DIR [SONGS] [SHOT.ppm]   (SONGS: 50000; the tree goes under $TMPDIR)
#include "app/Settings.h"
#include "bench/BenchGame.h"
#include "bench/ProcessStatus.h"
#include "input/KeyCodes.h"
#include "input/KeyTranslation.h"
#include "library/LibraryFixtures.h"
#include "platform/InputInjection.h"
#include "ui/SongBrowserPage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void WriteLibrary(const fs::path& root, int count)
{
    static const char* const kWords[] = {"Ember", "Lantern", "River", "Storm", "Iron", "Silver", "Moon", "Hollow",
                                         "Crown", "Raven", "Thunder", "Willow", "Frost", "Äsh", "Golden", "Night"};
    for (int i = 0; i < count; ++i) {
        librarytest::FolderSong song = librarytest::Named(std::string(kWords[i % 16]) + " " + kWords[(i / 16) % 16] + " " +
                                                          std::to_string(i));
        song.artist = std::string(i % 7 == 0 ? "Émile " : "Artist ") + std::to_string(i / 50);
        song.album = "Album " + std::to_string(i / 10);
        song.year = std::to_string(1960 + i % 60);
        librarytest::WriteSongFolder(root / song.artist / song.album / std::to_string(i), song);
    }
}

struct FrameCost {
    std::vector<double> cpuMs;
    void Print(const char* what)
    {
        std::vector<double> sorted = cpuMs;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (const double ms : sorted)
            sum += ms;
        std::printf("%-40s CPU per frame: mean %.3f ms, 99th %.3f ms, max %.3f ms (%zu frames)\n", what,
                    sum / sorted.size(), sorted[sorted.size() * 99 / 100], sorted.back(), sorted.size());
    }
};

FrameCost Frames(int count, const char* shot = nullptr)
{
    FrameCost cost;
    for (int i = 0; i < count; ++i) {
        const double before = ThreadCpuMs();
        platform::AdvanceManualClock(1.0 / 60.0);
        platform::PumpWindowEvents();
        framepump::DrawFrame();
        cost.cpuMs.push_back(ThreadCpuMs() - before);
        if (shot && i == count - 1)
            bench::WriteScreenshot(shot);
        platform::SwapWindow();
    }
    return cost;
}

void Key(DikCode key, bool down) { platform::PushKeyEvent(KeyFromDik(key), down); }

void Tap(DikCode key)
{
    Key(key, true);
    Frames(2);
    Key(key, false);
    Frames(2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: bench_song_browser DATA_DIR [SONGS] [SHOT.ppm]\n");
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : 50000;
    const char* shot = argc > 3 ? argv[3] : nullptr;
    librarytest::CTempFolder temp;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(variable, (temp.path / variable).c_str(), 1);
    const fs::path root = temp.path / "songs";
    const auto generating = std::chrono::steady_clock::now();
    WriteLibrary(root, count);
    std::printf("%d song folders generated in %.1f s\n", count,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - generating).count());
    fs::create_directories(temp.path / "XDG_CONFIG_HOME" / "bardwyn");
    librarytest::WriteText(temp.path / "XDG_CONFIG_HOME" / "bardwyn" / "settings.ini", "[library]\nfolder = " + root.string() + "\n");
    CSettings::Instance().Load(CSettings::DefaultPath());

    CGame* const game = bench::OpenBenchGame();
    if (!game)
        return 1;
    Frames(10);
    const double residentBefore = StatusMegabytes("VmRSS");
    CSongBrowserPage& page = CSongBrowserPage::Instance();
    const auto scanStart = std::chrono::steady_clock::now();
    game->OpenSongBrowser();
    FrameCost scanning;
    while (page.Library().Progress().running) {
        FrameCost one = Frames(1);
        scanning.cpuMs.push_back(one.cpuMs.front());
    }
    Frames(2);
    std::printf("cold scan from the page: %.2f s, %d songs listed\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - scanStart).count(), page.List().ShownSongs());
    scanning.Print("while the scan runs");
    std::printf("memory of the library and its browser: %.1f MB (resident %.1f MB, peak %.1f MB)\n",
                StatusMegabytes("VmRSS") - residentBefore, StatusMegabytes("VmRSS"), StatusMegabytes("VmHWM"));

    Frames(600).Print("at rest, preview playing");
    Key(DIK_DOWN, true);
    Frames(600).Print("strum held 10 s (speeding up)");
    Key(DIK_DOWN, false);
    std::printf("selected row after the held strum: %d of %zu\n", page.List().SelectedRow(), page.List().Rows().size());
    Tap(DIK_TAB);
    FrameCost typing;
    for (const DikCode key : {DIK_E, DIK_M, DIK_I, DIK_L, DIK_E}) {
        Key(key, true);
        typing.cpuMs.push_back(Frames(1).cpuMs.front());
        Key(key, false);
        Frames(3);
    }
    typing.Print("the frame of each typed letter");
    std::printf("songs shown for \"%s\": %d\n", page.List().Query().c_str(), page.List().ShownSongs());
    Tap(DIK_RETURN);
    FrameCost sorting;
    for (int i = 0; i < library::kSortFieldCount; ++i) {
        Key(DIK_D, true);
        sorting.cpuMs.push_back(Frames(1).cpuMs.front());
        Key(DIK_D, false);
        Frames(3);
    }
    sorting.Print("the frame of each sort change");
    Frames(60, shot);
    game->Shutdown();
    platform::CloseWindow();
    platform::UseManualClock(false);
    return 0;
}
