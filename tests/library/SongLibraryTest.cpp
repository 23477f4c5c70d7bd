// The song library's scan and cache on generated folder trees.
#include "library/LibraryFixtures.h"
#include "library/SongCache.h"
#include "library/SongLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <sched.h>

namespace fs = std::filesystem;
using namespace librarytest;

namespace {

// Sorts the names, so a test can compare them with a literal list whatever order the library keeps
// its songs in. Duplicates stay in, so a song found twice shows up as a mismatch.
std::vector<std::string> NamesOf(const library::CSongLibrary& songLibrary)
{
    std::vector<std::string> names;
    for (const library::LibrarySong& song : *songLibrary.Songs())
        names.push_back(song.summary.name);
    std::sort(names.begin(), names.end());
    return names;
}

// Starts each test with three songs under one root and no cache file. Scan() reuses the same
// library and cache path, so a second call in a test is a warm scan.
class SongLibraryScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            WriteSongFolder(Root() / "Artist" / "Album" / name, Named(name));
    }
    fs::path Root() const { return temp.path / "songs"; }
    // The cache lies beside the song root, not in it, so writing it changes nothing in the tree
    // being scanned.
    std::string CachePath() const { return (temp.path / "cache" / "library.sqlite").string(); }
    library::ScanReport Scan() { return songLibrary.Scan({Root().string()}, CachePath(), 2); }

    // Declared before the library so that it is destroyed after it: members go in reverse order.
    CTempFolder temp;
    library::CSongLibrary songLibrary;
};

TEST_F(SongLibraryScan, ReadsOnlyTheFoldersThatChangedAndDropsThoseThatAreGone)
{
    const library::ScanReport cold = Scan();
    EXPECT_EQ(cold.songs, 3);
    EXPECT_EQ(cold.foldersRead, 3);
    // A cache that does not exist yet does not count as rebuilt.
    EXPECT_FALSE(cold.cacheRebuilt);
    EXPECT_EQ(Scan().foldersRead, 0) << "nothing changed";

    // One change to the tree, with the folder counts and song names the next scan must report.
    struct Case {
        const char* what;
        void (*change)(const fs::path& root);
        int read, removed;
        std::vector<std::string> names;
    };
    // The cases run in order on the same tree and each builds on the one before: "Beta Edited"
    // stays in the later lists and Alpha is gone from the rename case on.
    const Case cases[] = {
        {"edit song.ini",
         [](const fs::path& root) {
             WriteSongFolder(root / "Artist" / "Album" / "Beta", [] { FolderSong song = Named("Beta Edited"); song.extraIni = "; longer\n"; return song; }());
         },
         1, 0, {"Alpha", "Beta Edited", "Gamma"}},
        {"add a folder", [](const fs::path& root) { WriteSongFolder(root / "Other" / "Delta", Named("Delta")); }, 1, 0,
         {"Alpha", "Beta Edited", "Delta", "Gamma"}},
        {"remove a folder", [](const fs::path& root) { fs::remove_all(root / "Artist" / "Album" / "Alpha"); }, 0, 1,
         {"Beta Edited", "Delta", "Gamma"}},
        {"rename a folder",
         [](const fs::path& root) { fs::rename(root / "Artist" / "Album" / "Gamma", root / "Artist" / "Gamma 2"); }, 1, 1,
         {"Beta Edited", "Delta", "Gamma"}},
    };
    for (const Case& c : cases) {
        c.change(Root());
        const library::ScanReport report = Scan();
        EXPECT_EQ(report.foldersRead, c.read) << c.what;
        // A rename counts as one folder gone and one new, as songs are told apart by path: read 1,
        // removed 1. The name stays "Gamma" because it comes from the files inside, not from the
        // folder.
        EXPECT_EQ(report.foldersRemoved, c.removed) << c.what;
        EXPECT_EQ(NamesOf(songLibrary), c.names) << c.what;
        EXPECT_EQ(Scan().foldersRead, 0) << c.what << ", then nothing changed";
    }
}

TEST_F(SongLibraryScan, KeepsWhatTheChartHoldsAcrossTheCache)
{
    FolderSong full = Named("Full");
    full.artist = "Ärtist";
    full.year = "1999";
    full.expertNotes = 7;
    full.extraIni = "preview_start_time = 12500\n";
    WriteSongFolder(Root() / "Full", full);
    Scan();
    // A second library with the same cache file has nothing in memory from the first, so what it
    // lists must come through the file.
    library::CSongLibrary warm;
    // Fatal on purpose: if a folder were read again, the checks below would say nothing about the
    // cache.
    ASSERT_EQ(warm.Scan({Root().string()}, CachePath(), 1).foldersRead, 0);
    // Kept in a local, so the list outlives the iterators taken from it.
    const auto songs = warm.Songs();
    const auto found = std::find_if(songs->begin(), songs->end(), [](const auto& s) { return s.summary.name == "Full"; });
    ASSERT_NE(found, songs->end());
    EXPECT_EQ(found->summary.artist, "Ärtist");
    EXPECT_EQ(found->summary.year, "1999");
    EXPECT_EQ(found->previewStartMs, 12500);
    // The seven expert notes are counted at second index 3. The single note at index 0 is not set
    // here; it belongs to the chart the fixture writes.
    EXPECT_EQ(found->summary.gemCounts[0][3], 7);
    EXPECT_EQ(found->summary.gemCounts[0][0], 1);
    // The local variable songs does not hide the namespace here, as lookup before :: considers
    // only namespaces and types.
    EXPECT_TRUE(found->HasDifficulty(songs::Difficulty::Expert));
    EXPECT_FALSE(found->HasDifficulty(songs::Difficulty::Medium));
    // Seven notes have six gaps of half a second: 6 * 0.5 = 3.0.
    EXPECT_NEAR(found->summary.lengthSeconds, 3.0, 0.01); // 7 quarter notes at 120 bpm, the last at 3 s
    // The hash covers the chart text alone: the artist, year and preview time set above do not
    // enter it.
    EXPECT_EQ(found->summary.chartHash, songs::Fnv1a64(ChartWith(7)));
}

TEST_F(SongLibraryScan, ADamagedOrOldCacheMeansAFullScanNeverAnError)
{
    struct Case {
        const char* what;
        void (*damage)(const std::string& cache);
    };
    const Case cases[] = {
        {"not a database", [](const std::string& cache) { WriteText(cache, std::string(5000, 'x')); }},
        {"cut short",
         [](const std::string& cache) { fs::resize_file(cache, fs::file_size(cache) / 2); }},
        {"header overwritten",
         [](const std::string& cache) {
             // Both in and out are needed, as out alone would truncate the file. The write at
             // offset 20 leaves the 16-byte SQLite signature intact, so the file still looks like
             // a database at first glance.
             std::fstream file(cache, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(20);
             file.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
         }},
        {"older version",
         [](const std::string& cache) {
             library::CSqliteDatabase db;
             // A failed ASSERT leaves only this lambda, not the test around it.
             ASSERT_TRUE(db.Open(cache));
             ASSERT_TRUE(db.Execute("PRAGMA user_version=0"));
         }},
        {"removed", [](const std::string& cache) { fs::remove(cache); }},
    };
    for (const Case& c : cases) {
        // Makes sure a complete cache exists before it is damaged; the first case would otherwise
        // have no file to work on.
        Scan();
        library::CSongLibrary closed; // the cache file is not open while it is damaged
        c.damage(CachePath());
        const library::ScanReport report = Scan();
        EXPECT_EQ(report.foldersRead, 3) << c.what;
        EXPECT_EQ(report.songs, 3) << c.what;
        // With the file removed there is no old cache to replace, so only that case expects false.
        // The std::string makes this a comparison of text, not of pointers.
        EXPECT_EQ(report.cacheRebuilt, std::string(c.what) != "removed") << c.what;
        EXPECT_EQ(Scan().foldersRead, 0) << c.what << ": the new cache is used";
    }
}

TEST_F(SongLibraryScan, ListsWhatItCannotReadWithTheReason)
{
    WriteSongFolder(Root() / "Broken", Named("Broken"));
    WriteText(Root() / "Broken" / "notes.chart", "[Song]\n{\n}\n");
    WriteSongFolder(Root() / "Silent", Named("Silent"));
    fs::remove(Root() / "Silent" / "song.ogg");
    WriteText(temp.path / "a file", "x");
    // "deep" at depth 1 plus 64 levels of "d" gives depth 65, one past the limit.
    fs::path deep = Root() / "deep";
    for (int i = 0; i < library::kDeepestFolder; ++i) // the root is depth 0, "deep" 1
        deep /= "d";
    WriteSongFolder(deep / "Too Deep", Named("Too Deep"));

    const library::ScanReport report = songLibrary.Scan(
        {Root().string(), (temp.path / "missing").string(), (temp.path / "a file").string()}, CachePath(), 2);
    EXPECT_EQ(report.songs, 3);
    // Gives a readable text when the path is missing from the report. Both returns must have the
    // same type for the lambda's type to be deduced, hence the explicit std::string.
    auto reasonOf = [&](const fs::path& path) {
        for (const library::SkippedFolder& skipped : report.skipped)
            if (skipped.path == path.string())
                return skipped.reason;
        return std::string("(not listed)");
    };
    EXPECT_EQ(reasonOf(temp.path / "missing"), "No such file or directory");
    EXPECT_EQ(reasonOf(temp.path / "a file"), "not a folder");
    EXPECT_EQ(reasonOf(Root() / "Broken"), "notes.chart: [Song] has no valid Resolution");
    EXPECT_EQ(reasonOf(Root() / "Silent"), "no audio stem (song, guitar, ... as .ogg, .opus, .mp3 or .wav)");
    // The first folder past the limit is listed, not the song folder below it.
    EXPECT_EQ(reasonOf(deep), "nested deeper than 64 folders");
    EXPECT_EQ(report.skipped.size(), 5u);
    // The unplayable songs come from the cache the second time, with their reasons.
    const library::ScanReport warm = Scan();
    EXPECT_EQ(warm.foldersRead, 0);
    // Scan() passes only the song root, so the two bad roots drop out: 5 - 2 = 3.
    EXPECT_EQ(warm.skipped.size(), 3u); // Broken, Silent, too deep
}

TEST_F(SongLibraryScan, LinksAreFollowedAndALoopIsEnteredOnce)
{
    WriteSongFolder(temp.path / "elsewhere" / "Linked", Named("Linked"));
    fs::create_directory_symlink(temp.path / "elsewhere", Root() / "link to elsewhere");
    // Both loops lead back to folders that hold the songs. Entering one again would list Alpha,
    // Beta and Gamma twice, which NamesOf would show.
    fs::create_directory_symlink(Root(), Root() / "Artist" / "loop to the top");
    fs::create_directory_symlink(Root() / "Artist", Root() / "Artist" / "Album" / "loop up");
    const library::ScanReport report = Scan();
    EXPECT_EQ(NamesOf(songLibrary), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Linked"}));
    EXPECT_TRUE(report.skipped.empty());
}

TEST_F(SongLibraryScan, RunsOnAWorkerThreadAndShowsTheSongsFoundSoFar)
{
    // With the three songs of SetUp this makes 203 folders.
    for (int i = 0; i < 200; ++i)
        WriteSongFolder(Root() / "Many" / std::to_string(i), Named("Many " + std::to_string(i)));
    songLibrary.StartScan({Root().string()}, CachePath(), 2);
    int lastChecked = 0;
    bool sawRunning = false;
    while (songLibrary.Progress().running) {
        // One snapshot serves all the checks of this round, so the two counts compared belong
        // together.
        const library::ScanProgress progress = songLibrary.Progress();
        sawRunning = true;
        EXPECT_GE(progress.foldersChecked, lastChecked);
        EXPECT_LE(progress.foldersChecked, progress.foldersFound);
        EXPECT_LE(songLibrary.Songs()->size(), 203u);
        lastChecked = progress.foldersChecked;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    songLibrary.Wait();
    // A quick scan may end before the first poll; then the generation must show that it ran.
    EXPECT_TRUE(sawRunning || songLibrary.Generation() > 0);
    EXPECT_EQ(songLibrary.Progress().foldersChecked, 203);
    EXPECT_EQ(songLibrary.Progress().foldersFound, 203);
    EXPECT_EQ(songLibrary.Songs()->size(), 203u);
}

TEST(SongCache, AFolderThatCannotBeWrittenKeepsTheCacheInMemory)
{
    CTempFolder temp;
    WriteText(temp.path / "file", "x");
    library::CSongCache cache;
    // The parent of the cache path is a regular file, so the folder cannot be created whatever
    // rights the test runs with.
    cache.Open((temp.path / "file" / "library.sqlite").string());
    EXPECT_TRUE(cache.InMemory());
    library::CacheEntry entry;
    // Quotes and a semicolon must come back character for character, which fails if the path is
    // pasted into the SQL text.
    entry.song.folder = "/songs/it's \"quoted\"; DROP TABLE folders;--";
    entry.signature = "s";
    ASSERT_TRUE(cache.Store({entry}, {}));
    const auto entries = cache.LoadAll();
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().song.folder, entry.song.folder);
}

} // namespace

namespace {

// A process pinned to a few cores reads with the cores it has, less one for the game.
TEST(SongLibraryReaders, AsManyAsTheCoresTheProcessMayRunOnLessOne)
{
    // Kept to be put back at the end, as the affinity outlasts the test and would limit later
    // ones.
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    std::vector<int> cores;
    // Takes cores only from the mask the process already has, since others may be refused when
    // pinning.
    for (int cpu = 0; cpu < CPU_SETSIZE && cores.size() < 3; ++cpu)
        if (CPU_ISSET(cpu, &original))
            cores.push_back(cpu);
    if (cores.size() < 3)
        GTEST_SKIP() << "fewer than three cores to pin to";
    struct Case {
        size_t cores;
        int readers;
    };
    // One core less, but at least one reader: 1 gives 1, 2 gives 1, 3 gives 2.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}}) {
        cpu_set_t pinned;
        CPU_ZERO(&pinned);
        for (size_t i = 0; i < c.cores; ++i)
            CPU_SET(cores[i], &pinned);
        ASSERT_EQ(sched_setaffinity(0, sizeof pinned, &pinned), 0);
        EXPECT_EQ(library::DefaultReaderCount(), c.readers) << c.cores << " cores";
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
}

} // namespace
