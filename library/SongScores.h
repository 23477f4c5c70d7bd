#pragma once
// The high scores of song folders: per song (its chart hash, as peers know the song) and
// difficulty the five best with initials and accuracy, in an SQLite file under
// $XDG_DATA_HOME/bardwyn/scores/. Every change is one transaction, so a crash in the middle of
// a save leaves the scores as they were before it. A damaged file (or one of another version)
// is set aside (".damaged") and a new one started, said on standard error; a busy or
// unreadable one is left alone (no scores this run).
#include "library/SqliteDatabase.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace library {

struct SongScore {
    uint32_t score = 0;
    double accuracy = 0.0; // notes hit of all notes, 0..1
    std::string initials;
    bool operator==(const SongScore&) const = default;
};

struct BestScore {
    uint32_t score = 0;
    double accuracy = 0.0;
    int difficulty = 0; // 0 easy .. 3 expert
};

class CSongScores {
public:
    static constexpr int kVersion = 1;
    static constexpr int kKept = 5;

    // Opens (creating it and its folder) the file; false when it cannot be opened or created.
    bool Open(const std::string& path);
    bool IsOpen() const { return db.IsOpen(); }

    // The best scores of a song at a difficulty, best first.
    std::vector<SongScore> Top(uint64_t chartHash, int difficulty) const;
    // Makes the song's list at that difficulty these scores (the best kKept of them).
    bool ReplaceTop(uint64_t chartHash, int difficulty, std::vector<SongScore> scores);
    // Each song's best score over its difficulties.
    std::unordered_map<uint64_t, BestScore> BestOfEverySong() const;

private:
    bool Usable();

    CSqliteDatabase db;
    bool damagedRows = false; // the last Usable found damage or another version
};

} // namespace library
