#include "game/SongFolderScores.h"

#include "library/LibraryPaths.h"

#include <algorithm>

void CSongFolderScores::LoadFor(uint64_t chartHash, int playedDifficulty)
{
    Clear();
    hash = chartHash;
    difficulty = playedDifficulty;
    accuracy = 0.0;
    library::CSongScores scores;
    stored = scores.Open(library::ScoresFilePath()) ? scores.Top(hash, difficulty) : std::vector<library::SongScore>();
    for (const library::SongScore& entry : stored)
        Insert(entry.initials.c_str(), entry.score);
}

bool CSongFolderScores::Save(const char*, std::string* why) const
{
    std::vector<library::SongScore> remaining = stored;
    std::vector<library::SongScore> table;
    for (int i = 0; i < kEntryCount; ++i) {
        const HighScoreEntry& entry = Entry(i);
        if (entry.score == 0)
            continue; // an empty place
        library::SongScore score{entry.score, accuracy, entry.initials};
        const auto old = std::find_if(remaining.begin(), remaining.end(), [&](const library::SongScore& s) {
            return s.score == entry.score && s.initials == entry.initials;
        });
        if (old != remaining.end()) {
            score.accuracy = old->accuracy;
            remaining.erase(old);
        }
        table.push_back(score);
    }
    library::CSongScores scores;
    if (scores.Open(library::ScoresFilePath()) && scores.ReplaceTop(hash, difficulty, table)) {
        stored = std::move(table);
        return true;
    }
    if (why)
        *why = "the song scores file cannot be written";
    return false;
}
