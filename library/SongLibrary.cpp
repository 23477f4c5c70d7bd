/*
 * Scans the library on a worker thread and publishes growing song lists while it runs. Run shows
 * the cached songs first, walks the folders, keeps the cache entries whose signature still matches
 * and has CFolderReaders read the rest, storing and publishing batch by batch. Other threads see
 * the state through atomics and through a list and report guarded by the mutex. A published list
 * is never changed, only replaced, so a caller can go on using the one it holds.
 */
#include "library/SongLibrary.h"

#include "library/SongCache.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <malloc.h>
#include <sched.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace library {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPublishEvery = std::chrono::milliseconds(250);

// A folder that cannot be loaded still gives an entry with its signature, so the next scan can
// repeat the error without reading the folder again.
CacheEntry ReadFolder(const SongFolderFiles& folder)
{
    CacheEntry entry;
    entry.song.folder = folder.path;
    entry.signature = folder.signature;
    const songs::SongFolderResult result = songs::LoadSongFolder(folder.path);
    if (!result.ok) {
        // The folder itself is the entry's path: only a file inside it is named.
        entry.error = result.file == folder.path ? result.error : result.Message();
        return entry;
    }
    entry.song.summary = result.song.summary;
    // The range is checked before the cast, so the value fits an int; a negative one leaves the
    // default of -1.
    if (const auto preview = result.song.ini.Number("preview_start_time"); preview && *preview >= 0 && *preview < INT32_MAX)
        entry.song.previewStartMs = static_cast<int>(*preview);
    return entry;
}

// Reads folders on several threads; the scan thread collects what they read meanwhile.
class CFolderReaders {
public:
    // The arguments are held by reference and must outlive this object. busy starts at the full
    // count before any thread runs, so Collect cannot take a slow start for the end.
    CFolderReaders(const std::vector<const SongFolderFiles*>& folders, int count, std::atomic<int>& checked,
                   const std::atomic<bool>& cancel)
        : folders(folders), checked(checked), cancel(cancel), busy(count)
    {
        for (int i = 0; i < count; ++i)
            threads.emplace_back([this] { ReadUntilDone(); });
    }
    ~CFolderReaders()
    {
        for (std::thread& thread : threads)
            thread.join();
    }

    // What was read since the last call; waits up to timeout for something. Empty and finished
    // once every folder is read.
    std::vector<CacheEntry> Collect(std::chrono::milliseconds timeout, bool& finished)
    {
        std::unique_lock lock(mutex);
        // Only the last reader's end cuts the wait short, so a batch usually gathers a whole
        // timeout's worth of folders.
        ready.wait_for(lock, timeout, [&] { return busy == 0; });
        // Read under the same lock as the list: readers add their entry before they lower busy, so
        // a finished result means this batch is the last.
        finished = busy == 0;
        return std::exchange(read, {});
    }

private:
    void ReadUntilDone()
    {
        // The shared counter gives each index to one reader. After a cancel, a reader finishes the
        // folder it is on and takes no other.
        for (size_t i = next++; i < folders.size() && !cancel.load(); i = next++) {
            // Read outside the lock, so that slow files hold up neither the other readers nor
            // Collect.
            CacheEntry entry = ReadFolder(*folders[i]);
            std::lock_guard lock(mutex);
            read.push_back(std::move(entry));
            checked.fetch_add(1);
        }
        std::lock_guard lock(mutex);
        if (--busy == 0)
            ready.notify_all();
    }

    const std::vector<const SongFolderFiles*>& folders;
    std::atomic<int>& checked;
    const std::atomic<bool>& cancel;
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<CacheEntry> read;
    int busy;
    std::vector<std::thread> threads;
};

} // namespace

int DefaultReaderCount()
{
    // The cores this process may run on (a pinned or limited process has fewer than the machine).
    cpu_set_t allowed;
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed)
                                                                          : static_cast<int>(std::thread::hardware_concurrency());
    // One core is left free, within 1 to 8 readers: 4 cores give 3, 12 give 8, and a single core
    // or an unknown count gives 1.
    return std::clamp(cores - 1, 1, 8);
}

CSongLibrary::~CSongLibrary()
{
    Cancel();
    Wait();
}

// The scan before must be joined before cancel is cleared, or it would carry on, and assigning
// over a joinable std::thread ends the program. The flags are set before the thread starts, so
// Progress is right as soon as this returns.
void CSongLibrary::StartScan(std::vector<std::string> roots, std::string cachePath, int readers)
{
    Cancel();
    Wait();
    cancel = false;
    running = true;
    walking = true;
    found = 0;
    checked = 0;
    worker = std::thread([this, roots = std::move(roots), cachePath = std::move(cachePath), readers] {
        Run(roots, cachePath, readers > 0 ? readers : DefaultReaderCount());
        // Has to follow Run, whose local lists are freed when it returns.
        malloc_trim(0); // the scan's working lists are gone: their memory goes back to the system
    });
}

ScanReport CSongLibrary::Scan(std::vector<std::string> roots, std::string cachePath, int readers)
{
    StartScan(std::move(roots), std::move(cachePath), readers);
    Wait();
    return LastReport();
}

void CSongLibrary::Wait()
{
    if (worker.joinable())
        worker.join();
}

// Only asks the scan to stop; Wait is what makes sure that it has.
void CSongLibrary::Cancel() { cancel = true; }

// Each value is loaded on its own, so together they need not be from one moment.
ScanProgress CSongLibrary::Progress() const
{
    ScanProgress progress;
    progress.foldersFound = found.load();
    progress.foldersChecked = checked.load();
    progress.walking = walking.load();
    progress.running = running.load();
    return progress;
}

std::shared_ptr<const SongList> CSongLibrary::Songs() const
{
    std::lock_guard lock(mutex);
    return songs;
}

ScanReport CSongLibrary::LastReport() const
{
    std::lock_guard lock(mutex);
    return report;
}

// The list is copied or moved into place before the lock is taken. The generation rises inside it,
// so whoever sees the new number gets this list or a later one from Songs.
void CSongLibrary::Publish(SongList list)
{
    auto shared = std::make_shared<const SongList>(std::move(list));
    std::lock_guard lock(mutex);
    songs = std::move(shared);
    generation.fetch_add(1);
}

void CSongLibrary::Run(const std::vector<std::string>& roots, const std::string& cachePath, int readers)
{
    const auto started = Clock::now();
    ScanReport result;
    CSongCache cache;
    cache.Open(cachePath);
    std::vector<CacheEntry> cached = cache.LoadAll().value_or(std::vector<CacheEntry>());
    result.cacheRebuilt = cache.Rebuilt();
    {
        SongList known;
        // Entries with an error, or whose signature LoadAll cleared, are not shown.
        for (const CacheEntry& entry : cached)
            if (entry.error.empty() && !entry.signature.empty())
                known.push_back(entry.song);
        Publish(std::move(known));
    }

    WalkResult walk = WalkLibrary(roots, &found, &cancel);
    walking = false;
    // The keys and pointers refer into cached, which must stay unchanged from here on.
    std::unordered_map<std::string_view, const CacheEntry*> cachedByFolder;
    for (const CacheEntry& entry : cached)
        cachedByFolder.emplace(entry.song.folder, &entry);

    std::vector<CacheEntry> kept;
    std::vector<const SongFolderFiles*> toRead;
    for (const SongFolderFiles& folder : walk.songFolders) {
        const auto hit = cachedByFolder.find(folder.path);
        // Unplayable folders are kept as well when unchanged; their stored error goes into the
        // report below.
        if (hit != cachedByFolder.end() && !hit->second->signature.empty() && hit->second->signature == folder.signature)
            kept.push_back(*hit->second);
        else
            toRead.push_back(&folder);
    }
    // Kept folders count as checked at once, as they need no reading.
    checked += static_cast<int>(kept.size());

    SongList list;
    for (const CacheEntry& entry : kept)
        if (entry.error.empty())
            list.push_back(entry.song);
    std::vector<CacheEntry> fresh;
    {
        // No more threads than folders: 8 readers for 3 folders make 3. With nothing to read, one
        // thread starts and ends at once.
        CFolderReaders folderReaders(toRead, std::min<int>(readers, std::max<size_t>(toRead.size(), 1)), checked, cancel);
        bool finished = toRead.empty();
        Publish(list);
        while (!finished) {
            std::vector<CacheEntry> batch = folderReaders.Collect(kPublishEvery, finished);
            if (batch.empty())
                continue;
            // Stored batch by batch, so a cancelled scan leaves what it has read for the next one.
            cache.Store(batch, {});
            for (CacheEntry& entry : batch) {
                if (entry.error.empty())
                    list.push_back(entry.song);
                fresh.push_back(std::move(entry));
            }
            Publish(list);
        }
    }

    // A cancelled walk may not have reached every folder, and those it missed would be taken for
    // removed ones.
    if (!cancel) {
        std::unordered_set<std::string_view> walked;
        for (const SongFolderFiles& folder : walk.songFolders)
            walked.insert(folder.path);
        std::vector<std::string> gone;
        for (const CacheEntry& entry : cached)
            if (!walked.count(entry.song.folder))
                gone.push_back(entry.song.folder);
        cache.Store({}, gone);
        result.foldersRemoved = static_cast<int>(gone.size());
    }

    result.skipped = std::move(walk.unreadable);
    for (const std::vector<CacheEntry>* entries : {&kept, &fresh})
        for (const CacheEntry& entry : *entries)
            if (!entry.error.empty())
                result.skipped.push_back({entry.song.folder, entry.error});
    result.songs = static_cast<int>(list.size());
    result.foldersRead = static_cast<int>(fresh.size());
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    {
        // The report is in place before the last list is published, and running falls after both,
        // so a caller who sees the scan ended finds its final results.
        std::lock_guard lock(mutex);
        report = std::move(result);
    }
    Publish(std::move(list));
    running = false;
}

} // namespace library
