#pragma once
// The song cache: per song folder what a scan read (its files' signature, the metadata, note
// counts, length and chart hash, or why it cannot be played), kept in an SQLite file so that the
// next scan reads only the folders that changed. It is only a cache: a missing, damaged or
// older-version file is replaced by an empty one, and the scan then reads everything.
#include "library/LibrarySong.h"
#include "library/SqliteDatabase.h"

#include <optional>
#include <string>
#include <vector>

namespace library {

struct CacheEntry {
    LibrarySong song;      // song.folder is the key
    std::string signature; // SongFolderFiles::signature when it was read
    std::string error;     // empty for a playable song, else "FILE: reason"
};

class CSongCache {
public:
    static constexpr int kVersion = 1;

    // Opens path (its folder made when missing); an empty path, or one that cannot be opened,
    // gives a cache in memory. Never fails.
    void Open(const std::string& path);
    // The file was there but damaged or of another version, and was started anew.
    bool Rebuilt() const { return rebuilt; }
    bool InMemory() const { return inMemory; }

    // Every entry; nothing when the file turns out damaged while reading (the cache is then
    // started anew and empty).
    std::optional<std::vector<CacheEntry>> LoadAll();
    // Adds or replaces entries, and removes folders, in one transaction. False on a write error.
    bool Store(const std::vector<CacheEntry>& entries, const std::vector<std::string>& removedFolders);

private:
    bool Usable();
    bool CreateSchema();
    void StartAnew();

    CSqliteDatabase db;
    std::string path;
    bool rebuilt = false;
    bool inMemory = false;
};

} // namespace library
