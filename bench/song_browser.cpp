// "Your songs" over a generated library of 50,000 song folders (song.ini, notes.chart, 1 KB of
// audio each): the memory the library and its browser hold, the cold scan seen from the page,
// and the main thread's CPU per frame of the whole game in the browser at rest, scrolling with
// the strum bar held, typing a search and changing the sort. The cold scan (no song cache)
// reads the disk where the file cache can be dropped (bench/FileCache.h). Sorting and
// searching are done on a worker thread: for those every frame until the new rows are shown
// counts, and the time until then is printed too.
//
// Usage: bench_song_browser DATA_DIR [SONGS] [SHOT.ppm]   (SONGS: 50000; the tree goes under
// $TMPDIR, or in $BARDWYN_BENCH_TREE, generated there when missing and kept for the next run)
#include "app/Settings.h"
#include "bench/BenchGame.h"
#include "bench/FileCache.h"
#include "bench/ProcessStatus.h"
#include "input/KeyCodes.h"
#include "input/KeyTranslation.h"
#include "library/LibraryFixtures.h"
#include "library/SongBrowserView.h"
#include "platform/InputInjection.h"
#include "ui/SongBrowserPage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What malloc has handed out and not had back, over all its arenas (the pictures the GL driver
// keeps for the page are in it too).
double HeapInUseMegabytes() { return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) / (1024.0 * 1024.0); }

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
    void Add(const FrameCost& more) { cpuMs.insert(cpuMs.end(), more.cpuMs.begin(), more.cpuMs.end()); }
    void Print(const char* what)
    {
        std::vector<double> sorted = cpuMs;
        std::sort(sorted.begin(), sorted.end());
        const auto over = std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > 16.0; });
        std::printf("%-40s CPU per frame: median %.3f ms, 99th %.3f ms, max %.3f ms (%zu frames, %td over 16 ms)\n", what,
                    sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back(), sorted.size(), over);
    }
};

FrameCost Frames(int count, const char* shot = nullptr)
{
    FrameCost cost;
    for (int i = 0; i < count; ++i) {
        // At 60 frames a second, as the game runs, so that the frames take no time from the
        // threads working for the page.
        const auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
        const double before = ThreadCpuMs();
        platform::AdvanceManualClock(1.0 / 60.0);
        platform::PumpWindowEvents();
        framepump::DrawFrame();
        cost.cpuMs.push_back(ThreadCpuMs() - before);
        if (shot && i == count - 1)
            bench::WriteScreenshot(shot);
        platform::SwapWindow();
        std::this_thread::sleep_until(next);
    }
    return cost;
}

void Key(DikCode key, bool down) { platform::PushKeyEvent(KeyFromDik(key), down); }

// Presses key and runs frames until the list shows what it asked for (at least four frames);
// the wall-clock milliseconds until it is shown go to shownAfterMs.
FrameCost PressUntilShown(DikCode key, const CSongBrowserPage& page, std::vector<double>& shownAfterMs)
{
    const auto pressed = std::chrono::steady_clock::now();
    Key(key, true);
    FrameCost cost = Frames(1);
    Key(key, false);
    bool shown = false;
    for (int frame = 1; frame < 4 || !shown; ++frame) {
        if (!shown && page.List().Settled()) {
            shown = true;
            shownAfterMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count());
        }
        cost.Add(Frames(1));
    }
    return cost;
}

void PrintWaits(const char* what, const std::vector<double>& waitedMs)
{
    double worst = 0, sum = 0;
    for (const double ms : waitedMs) {
        worst = std::max(worst, ms);
        sum += ms;
    }
    std::printf("%-40s shown after: mean %.1f ms, max %.1f ms\n", what, sum / waitedMs.size(), worst);
}

void Tap(DikCode key)
{
    Key(key, true);
    Frames(2);
    Key(key, false);
    Frames(2);
}

// Yellow seven times: every sort field, back to the one before.
void SortThroughEveryField(const CSongBrowserPage& page, const char* what)
{
    FrameCost sorting;
    std::vector<double> shown;
    for (int i = 0; i < library::kSortFieldCount; ++i)
        sorting.Add(PressUntilShown(DIK_D, page, shown));
    sorting.Print((std::string("frames of each ") + what).c_str());
    PrintWaits(what, shown);
}

// What the worker thread spends on the songs, in CPU time of this thread.
void WorkerCosts(const std::shared_ptr<const library::SongList>& songs)
{
    double start = ThreadCpuMs();
    const library::CSortableSongs fresh(songs, nullptr);
    std::printf("worker: keys of %zu songs folded %.1f ms\n", songs->size(), ThreadCpuMs() - start);
    start = ThreadCpuMs();
    const library::CSortableSongs again(std::make_shared<const library::SongList>(*songs), &fresh);
    std::printf("worker: a new list of the same songs %.1f ms (its copy included)\n", ThreadCpuMs() - start);
    const library::SongOrdering byTitle = fresh.Order(library::SortField::Title);
    for (int field = 0; field < library::kSortFieldCount; ++field) {
        start = ThreadCpuMs();
        const library::SongOrdering ordering = fresh.Order(static_cast<library::SortField>(field), &byTitle);
        std::printf("worker: sorted by %-8s %.1f ms (%zu sections)\n", library::SortFieldName(static_cast<library::SortField>(field)),
                    ThreadCpuMs() - start, ordering.sectionNames.size());
    }
    library::CViewBuilder builder;
    builder.Build({songs, library::SortField::Title, "", 1});
    for (const char* query : {"e", "em", "emi", "emil", "emile", "", "ember lantern"}) {
        start = ThreadCpuMs();
        const auto view = builder.Build({nullptr, library::SortField::Title, query, 2});
        std::printf("worker: view for \"%s\" %.1f ms (%zu songs)\n", query, ThreadCpuMs() - start, view->shown.size());
    }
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
    const char* kept = std::getenv("BARDWYN_BENCH_TREE");
    const fs::path root = kept && *kept ? fs::path(kept) : temp.path / "songs";
    const auto generating = std::chrono::steady_clock::now();
    if (!fs::exists(root))
        WriteLibrary(root, count);
    std::printf("%d song folders ready in %.1f s\n", count,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - generating).count());
    fs::create_directories(temp.path / "XDG_CONFIG_HOME" / "bardwyn");
    librarytest::WriteText(temp.path / "XDG_CONFIG_HOME" / "bardwyn" / "settings.ini", "[library]\nfolder = " + root.string() + "\n");
    CSettings::Instance().Load(CSettings::DefaultPath());

    CGame* const game = bench::OpenBenchGame();
    if (!game)
        return 1;
    Frames(10);
    const double residentBefore = StatusMegabytes("VmRSS");
    const double anonymousBefore = StatusMegabytes("RssAnon");
    const double heapBefore = HeapInUseMegabytes();
    CSongBrowserPage& page = CSongBrowserPage::Instance();
    DropFileCache();
    const auto scanStart = std::chrono::steady_clock::now();
    game->OpenSongBrowser();
    FrameCost scanning;
    while (page.Library().Progress().running) {
        FrameCost one = Frames(1);
        scanning.cpuMs.push_back(one.cpuMs.front());
    }
    while (!page.List().Settled())
        scanning.Add(Frames(1));
    std::printf("cold scan from the page: %.2f s, %d songs listed\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - scanStart).count(), page.List().ShownSongs());
    scanning.Print("while the scan runs");

    SortThroughEveryField(page, "sort change, just after the scan");
    Frames(600).Print("at rest, preview playing");
    std::printf("memory of the library and its browser: %.1f MB resident, %.1f MB of it anonymous, %.1f MB allocated "
                "(resident %.1f MB, peak %.1f MB)\n",
                StatusMegabytes("VmRSS") - residentBefore, StatusMegabytes("RssAnon") - anonymousBefore,
                HeapInUseMegabytes() - heapBefore, StatusMegabytes("VmRSS"), StatusMegabytes("VmHWM"));
    Key(DIK_DOWN, true);
    Frames(600).Print("strum held 10 s (speeding up)");
    Key(DIK_DOWN, false);
    std::printf("selected row after the held strum: %d of %zu\n", page.List().SelectedRow(), page.List().Rows().size());
    Tap(DIK_TAB);
    FrameCost typing;
    std::vector<double> typedShown;
    for (const DikCode key : {DIK_E, DIK_M, DIK_I, DIK_L, DIK_E})
        typing.Add(PressUntilShown(key, page, typedShown));
    typing.Print("frames from a typed letter to its rows");
    PrintWaits("typed letter", typedShown);
    std::printf("songs shown for \"%s\": %d\n", page.List().Query().c_str(), page.List().ShownSongs());
    Tap(DIK_RETURN);
    std::this_thread::sleep_for(std::chrono::seconds(2)); // the worker sorts the other fields ahead meanwhile
    SortThroughEveryField(page, "sort change, sorted ahead");
    WorkerCosts(page.Library().Songs());
    Frames(60, shot);
    game->Shutdown();
    platform::CloseWindow();
    platform::UseManualClock(false);
    return 0;
}
