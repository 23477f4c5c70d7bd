#pragma once
// The song library: scans the library folders on worker threads (the cache's songs are there at
// once, then the walk finds the folders, and only new or changed ones are read, several at a
// time), keeps the cache up to date and hands the songs found so far to whoever shows them.
#include "library/FolderWalk.h"
#include "library/LibrarySong.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace library {

struct ScanProgress {
    int foldersFound = 0;   // song folders the walk has found so far
    int foldersChecked = 0; // of those, compared with the cache or read
    bool walking = false;   // the walk goes on: foldersFound may still grow
    bool running = false;
};

struct ScanReport {
    int songs = 0;          // playable songs in the library
    int foldersRead = 0;    // song folders read (new or changed since the last scan)
    int foldersRemoved = 0; // cached folders that are gone
    bool cacheRebuilt = false; // the cache was damaged or of another version
    double seconds = 0.0;
    std::vector<SkippedFolder> skipped; // unreadable folders and unplayable songs, with reasons
};

using SongList = std::vector<LibrarySong>;

class CSongLibrary {
public:
    CSongLibrary() = default;
    ~CSongLibrary();
    CSongLibrary(const CSongLibrary&) = delete;
    CSongLibrary& operator=(const CSongLibrary&) = delete;

    // Starts a scan of roots on a worker thread, the cache in cachePath (empty: in memory).
    // readers is the number of threads reading song folders (0: as the cores allow). A scan
    // still running is ended first.
    void StartScan(std::vector<std::string> roots, std::string cachePath, int readers = 0);
    // The same, waiting for its end.
    ScanReport Scan(std::vector<std::string> roots, std::string cachePath, int readers = 0);
    void Wait();
    // Ends a running scan early (nothing is removed from the cache then).
    void Cancel();

    ScanProgress Progress() const;
    // The songs found so far, in walk order; a new list each time it changes (Generation counts).
    std::shared_ptr<const SongList> Songs() const;
    uint64_t Generation() const { return generation.load(); }
    // The report of the last scan that ended.
    ScanReport LastReport() const;

private:
    void Run(const std::vector<std::string>& roots, const std::string& cachePath, int readers);
    void Publish(SongList songs);

    std::thread worker;
    std::atomic<bool> cancel{false};
    std::atomic<bool> running{false};
    std::atomic<bool> walking{false};
    std::atomic<int> found{0};
    std::atomic<int> checked{0};
    std::atomic<uint64_t> generation{0};
    mutable std::mutex mutex; // guards songs and report
    std::shared_ptr<const SongList> songs = std::make_shared<SongList>();
    ScanReport report;
};

// The number of folder readers a scan uses by default: the cores the process may run on less
// one for the game, 1 to 8.
int DefaultReaderCount();

} // namespace library
