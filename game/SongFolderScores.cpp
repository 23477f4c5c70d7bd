/*
 * Fills the in-memory high-score table from the song scores file and writes it back. LoadFor keeps
 * the chart hash and difficulty that Save later writes under, so it must come first. Accuracy is a
 * percentage in memory and a fraction in the file.
 */
#include "game/SongFolderScores.h"

#include "library/LibraryPaths.h"
#include "library/SongScores.h"

#include <vector>

void CSongFolderScores::LoadFor(uint64_t chartHash, int playedDifficulty)
{
    // Cleared before the file is opened, so a failed open does not leave another song's scores.
    Clear();
    hash = chartHash;
    difficulty = playedDifficulty;
    library::CSongScores scores;
    if (!scores.Open(library::ScoresFilePath()))
        return;
    for (const library::SongScore& entry : scores.Top(hash, difficulty))
        Insert(entry.initials.c_str(), entry.score, static_cast<float>(entry.accuracy * 100.0));
}

bool CSongFolderScores::Save(const char*, std::string* why) const
{
    std::vector<library::SongScore> table;
    for (int i = 0; i < kEntryCount; ++i) {
        const HighScoreEntry& entry = Entry(i);
        if (entry.score > 0) // the others are empty places
            table.push_back({entry.score, entry.accuracy < 0.0f ? 0.0 : entry.accuracy / 100.0, entry.initials});
    }
    library::CSongScores scores;
    if (scores.Open(library::ScoresFilePath()) && scores.ReplaceTop(hash, difficulty, table))
        return true;
    if (why)
        *why = "the song scores file cannot be written";
    return false;
}
