/*
 * Keeps the best results of each chart and difficulty as ranked rows in SQLite. Open has to
 * succeed first: it runs Usable, which checks the file and lays out the table in a new one.
 * ReplaceTop then rewrites one list as a whole, rank 0 being the best, and Top and BestOfEverySong
 * rely on those ranks instead of sorting scores again. While the database is closed, reads come
 * back empty and ReplaceTop returns false.
 */
#include "library/SongScores.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace library {

namespace {

// The version is set in the same transaction as the table, so a crash leaves either an empty file
// or a complete one. Its number must match kVersion.
constexpr const char* kSchema =
    "BEGIN;"
    "CREATE TABLE scores(chart_hash INTEGER NOT NULL, difficulty INTEGER NOT NULL, rank INTEGER NOT NULL,"
    " score INTEGER NOT NULL, accuracy REAL NOT NULL, initials TEXT NOT NULL,"
    " PRIMARY KEY(chart_hash, difficulty, rank)) WITHOUT ROWID;"
    "PRAGMA user_version=1;"
    "COMMIT;";

} // namespace

bool CSongScores::Open(const std::string& path)
{
    db.Close();
    if (path.empty())
        return false;
    platform::MakeFolders(std::filesystem::path(path).parent_path().string());
    if (db.Open(path) && Usable())
        return true;
    // Asked before Close, since the last error goes away with the connection.
    const bool damaged = db.IsOpen() && (damagedRows || db.LastErrorIsDamage());
    db.Close();
    std::error_code error;
    if (damaged) {
        std::filesystem::rename(path, path + ".damaged", error);
        // SQLite would take a journal left under this name for the new file's own and play it back
        // into it.
        std::filesystem::remove(path + "-journal", error);
        std::fprintf(stderr, "bardwyn: the song scores %s were damaged or of another version; kept as %s.damaged, "
                     "new scores start\n", path.c_str(), path.c_str());
    }
    // Without damage this is a second try on the same untouched file.
    if (db.Open(path) && Usable())
        return true;
    db.Close();
    return false;
}

bool CSongScores::Usable()
{
    db.Execute("PRAGMA synchronous=FULL");
    const std::string check = db.QueryText("PRAGMA quick_check");
    damagedRows = !check.empty() && check != "ok";
    if (check != "ok")
        return false;
    const std::string version = db.QueryText("PRAGMA user_version");
    if (version == std::to_string(kVersion))
        return true;
    // A new file gets the schema; one of another version is set aside like a damaged one.
    damagedRows = version != "0" || db.QueryText("SELECT count(*) FROM sqlite_master") != "0";
    return !damagedRows && db.Execute(kSchema);
}

// Hashes are stored as signed 64-bit numbers: those from 2^63 up turn negative in the table, so
// each query must cast the same way.
std::vector<SongScore> CSongScores::Top(uint64_t chartHash, int difficulty) const
{
    std::vector<SongScore> scores;
    CSqliteStatement select =
        db.Prepare("SELECT score, accuracy, initials FROM scores WHERE chart_hash = ?1 AND difficulty = ?2 ORDER BY rank");
    select.Bind(1, static_cast<int64_t>(chartHash)).Bind(2, static_cast<int64_t>(difficulty));
    while (select.Step())
        scores.push_back({static_cast<uint32_t>(select.Integer(0)), select.Real(1), select.Text(2)});
    return scores;
}

bool CSongScores::ReplaceTop(uint64_t chartHash, int difficulty, std::vector<SongScore> scores)
{
    // Stable, so equal scores keep the order the caller gave them. An empty list clears the stored
    // one.
    std::stable_sort(scores.begin(), scores.end(), [](const SongScore& a, const SongScore& b) { return a.score > b.score; });
    if (scores.size() > kKept)
        scores.resize(kKept);
    // Takes the write lock at once, so a busy file fails here, before anything is deleted.
    if (!db.Execute("BEGIN IMMEDIATE"))
        return false;
    CSqliteStatement remove = db.Prepare("DELETE FROM scores WHERE chart_hash = ?1 AND difficulty = ?2");
    remove.Bind(1, static_cast<int64_t>(chartHash)).Bind(2, static_cast<int64_t>(difficulty));
    remove.Step();
    // A DELETE yields no row, so Step is false either way and Done tells success.
    bool ok = remove.Done();
    CSqliteStatement insert = db.Prepare(
        "INSERT INTO scores(chart_hash, difficulty, rank, score, accuracy, initials) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    for (size_t rank = 0; ok && rank < scores.size(); ++rank) {
        insert.Bind(1, static_cast<int64_t>(chartHash)).Bind(2, static_cast<int64_t>(difficulty));
        insert.Bind(3, static_cast<int64_t>(rank)).Bind(4, static_cast<int64_t>(scores[rank].score));
        insert.Bind(5, scores[rank].accuracy).Bind(6, scores[rank].initials);
        insert.Step();
        ok = insert.Done();
        insert.Reset();
    }
    if (ok && db.Execute("COMMIT"))
        return true;
    // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail.
    db.Execute("ROLLBACK");
    return false;
}

std::unordered_map<uint64_t, BestScore> CSongScores::BestOfEverySong() const
{
    std::unordered_map<uint64_t, BestScore> best;
    CSqliteStatement select = db.Prepare("SELECT chart_hash, difficulty, score, accuracy FROM scores WHERE rank = 0");
    while (select.Step()) {
        const auto hash = static_cast<uint64_t>(select.Integer(0));
        const BestScore candidate{static_cast<uint32_t>(select.Integer(2)), select.Real(3), static_cast<int>(select.Integer(1))};
        auto [entry, added] = best.emplace(hash, candidate);
        if (!added && candidate.score > entry->second.score)
            entry->second = candidate;
    }
    return best;
}

} // namespace library
