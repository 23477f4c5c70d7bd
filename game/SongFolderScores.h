#pragma once
// A song folder's high-score table for the victory page's initials entry: the five best of the
// song (by its chart hash) at the difficulty played, with their accuracies, read from and saved
// to the song scores.
#include "rhythm/HighScores.h"

#include <cstdint>

class CSongFolderScores : public CHighScores {
public:
    // The table of that song and difficulty from the scores file (empty entries without one).
    void LoadFor(uint64_t chartHash, int difficulty);
    // Writes the entries to the scores file (path is not used); false, with why, when it could
    // not be written.
    bool Save(const char* path, std::string* why = nullptr) const override;

private:
    uint64_t hash = 0;
    int difficulty = 0;
};
