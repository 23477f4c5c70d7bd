/*
 * Keeps the scan's results in one SQLite table with a row per song folder. Open settles on a
 * usable file, a fresh one or a database in memory, and must come before LoadAll and Store.
 * LoadAll turns rows into entries, and Store writes a batch as one transaction. Damage found on
 * opening or while reading leads to an empty cache, which costs the scan time but loses no songs.
 */
#include "library/SongCache.h"

#include "platform/FileSystem.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace library {

namespace {

constexpr int kGemCountValues = songs::kInstrumentCount * songs::kDifficultyCount;

constexpr const char* kSchema =
    "CREATE TABLE folders("
    " path TEXT PRIMARY KEY NOT NULL, signature TEXT NOT NULL, error TEXT NOT NULL,"
    " name TEXT NOT NULL, artist TEXT NOT NULL, album TEXT NOT NULL, genre TEXT NOT NULL,"
    " year TEXT NOT NULL, charter TEXT NOT NULL, length REAL NOT NULL, chart_hash INTEGER NOT NULL,"
    " gem_counts BLOB NOT NULL, preview_start_ms INTEGER NOT NULL) WITHOUT ROWID;";

// Each count takes four bytes, lowest first, whatever the machine's byte order: 300 becomes 2c 01
// 00 00. ReadGemCounts relies on the same nesting, instruments outside and difficulties inside.
std::string GemCountBytes(const songs::SongSummary& summary)
{
    std::string bytes;
    for (const auto& instrument : summary.gemCounts)
        for (const int count : instrument)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<char>((static_cast<uint32_t>(count) >> shift) & 0xff));
    return bytes;
}

bool ReadGemCounts(std::string_view bytes, songs::SongSummary& summary)
{
    // A blob of another length is refused before anything is written to the summary.
    if (bytes.size() != kGemCountValues * 4)
        return false;
    for (int i = 0; i < kGemCountValues; ++i) {
        uint32_t value = 0;
        // The step through unsigned char matters where char is signed: a byte of 0xff would
        // otherwise become -1 and set all the higher bits too.
        for (int b = 0; b < 4; ++b)
            value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i * 4 + b])) << (8 * b);
        summary.gemCounts[i / songs::kDifficultyCount][i % songs::kDifficultyCount] = static_cast<int>(value);
    }
    return true;
}

// The side files go along with the database, since SQLite could apply a leftover journal to the
// new file of the same name. The error code keeps a file that is not there from throwing.
void RemoveDatabaseFiles(const std::string& path)
{
    std::error_code error;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(path + suffix, error);
}

} // namespace

void CSongCache::Open(const std::string& cachePath)
{
    path = cachePath;
    rebuilt = false;
    inMemory = path.empty();
    if (!inMemory) {
        platform::MakeFolders(std::filesystem::path(path).parent_path().string());
        if (db.Open(path) && Usable())
            return;
        // Asked before the removal below, after which the file would be gone either way. The
        // database is closed before its files are deleted.
        rebuilt = std::filesystem::exists(path);
        db.Close();
        RemoveDatabaseFiles(path);
        if (db.Open(path) && CreateSchema())
            return;
        std::fprintf(stderr, "bardwyn: cannot write the song cache %s: %s; it is kept in memory\n", path.c_str(),
                     db.LastError().c_str());
        inMemory = true;
    }
    db.Open(":memory:");
    CreateSchema();
}

bool CSongCache::Usable()
{
    // With these settings a power cut can lose the latest commits but does not damage the file;
    // for a cache that only means reading some folders again.
    db.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    if (db.QueryText("PRAGMA quick_check") != "ok")
        return false;
    const std::string version = db.QueryText("PRAGMA user_version");
    if (version == std::to_string(kVersion))
        return true;
    // A new file (version 0, no tables) gets the schema; anything else is another version.
    return version == "0" && db.QueryText("SELECT count(*) FROM sqlite_master") == "0" && CreateSchema();
}

// The tables and the version number are committed together, so a file cut off halfway does not
// pass for a finished one. The journal mode comes first because SQLite cannot switch to WAL inside
// a transaction.
bool CSongCache::CreateSchema()
{
    db.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    static const std::string kCreate = std::string("BEGIN;") + kSchema + "PRAGMA user_version=" +
                                       std::to_string(kVersion) + ";COMMIT;";
    return db.Execute(kCreate.c_str());
}

// Replaces a cache that failed during use with an empty one, in memory when the file cannot be
// made again.
void CSongCache::StartAnew()
{
    db.Close();
    if (!inMemory)
        RemoveDatabaseFiles(path);
    rebuilt = true;
    if (!db.Open(inMemory ? ":memory:" : path) || !CreateSchema()) {
        inMemory = true;
        db.Open(":memory:");
        CreateSchema();
    }
}

std::optional<std::vector<CacheEntry>> CSongCache::LoadAll()
{
    std::vector<CacheEntry> entries;
    CSqliteStatement select = db.Prepare(
        "SELECT path, signature, error, name, artist, album, genre, year, charter, length, chart_hash, gem_counts,"
        " preview_start_ms FROM folders");
    while (select.Step()) {
        CacheEntry entry;
        entry.song.folder = select.Text(0);
        entry.signature = select.Text(1);
        entry.error = select.Text(2);
        songs::SongSummary& summary = entry.song.summary;
        summary.name = select.Text(3);
        summary.artist = select.Text(4);
        summary.album = select.Text(5);
        summary.genre = select.Text(6);
        summary.year = select.Text(7);
        summary.charter = select.Text(8);
        summary.lengthSeconds = select.Real(9);
        // SQLite integers are signed, so a hash with its top bit set is stored as a negative
        // number and this cast restores it: all bits set is stored as -1.
        summary.chartHash = static_cast<uint64_t>(select.Integer(10));
        entry.song.previewStartMs = static_cast<int>(select.Integer(12));
        if (!ReadGemCounts(select.Blob(11), summary))
            entry.signature.clear(); // read again by the scan
        entries.push_back(std::move(entry));
    }
    // Step returns false at the end of the rows and also on an error; Done tells them apart. After
    // an error the entries read so far are dropped too.
    if (!select.Done()) {
        // The statement is released first, because an open statement keeps SQLite from fully
        // closing the connection.
        select = CSqliteStatement();
        StartAnew();
        return std::nullopt;
    }
    return entries;
}

// The first failure stops both loops and rolls back, so a batch is stored whole or not at all.
bool CSongCache::Store(const std::vector<CacheEntry>& entries, const std::vector<std::string>& removedFolders)
{
    if (!db.Execute("BEGIN"))
        return false;
    CSqliteStatement insert = db.Prepare(
        "INSERT OR REPLACE INTO folders(path, signature, error, name, artist, album, genre, year, charter, length,"
        " chart_hash, gem_counts, preview_start_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    bool ok = insert.Valid();
    for (const CacheEntry& entry : entries) {
        if (!ok)
            break;
        const songs::SongSummary& summary = entry.song.summary;
        // Declared inside the loop, so the bytes outlive the Step that writes them.
        const std::string gems = GemCountBytes(summary);
        insert.Bind(1, entry.song.folder).Bind(2, entry.signature).Bind(3, entry.error).Bind(4, summary.name);
        insert.Bind(5, summary.artist).Bind(6, summary.album).Bind(7, summary.genre).Bind(8, summary.year);
        insert.Bind(9, summary.charter).Bind(10, summary.lengthSeconds).Bind(11, static_cast<int64_t>(summary.chartHash));
        insert.BindBlob(12, gems.data(), gems.size()).Bind(13, static_cast<int64_t>(entry.song.previewStartMs));
        insert.Step();
        ok = insert.Done();
        insert.Reset();
    }
    CSqliteStatement remove = db.Prepare("DELETE FROM folders WHERE path = ?1");
    ok = ok && remove.Valid();
    for (const std::string& folder : removedFolders) {
        if (!ok)
            break;
        remove.Bind(1, folder);
        remove.Step();
        ok = remove.Done();
        remove.Reset();
    }
    if (ok && db.Execute("COMMIT"))
        return true;
    db.Execute("ROLLBACK");
    return false;
}

} // namespace library
