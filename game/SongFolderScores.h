#pragma once
// A song folder's high-score table for the victory page's initials entry: the five best of the
// song (by its chart hash) at the difficulty played, read from and saved to the song scores,
// each with its accuracy.
#include "library/SongScores.h"
#include "rhythm/HighScores.h"

#include <cstdint>
#include <vector>

class CSongFolderScores : public CHighScores {
public:
    // The table of that song and difficulty from the scores file (empty entries without one).
    void LoadFor(uint64_t chartHash, int difficulty);
    // The new score's accuracy, for the entry the initials entry inserts.
    void SetAccuracy(double value) { accuracy = value; }
    // Writes the five entries to the scores file (path is not used); false, with why, when it
    // could not be written.
    bool Save(const char* path, std::string* why = nullptr) const override;

private:
    uint64_t hash = 0;
    int difficulty = 0;
    double accuracy = 0.0;
    mutable std::vector<library::SongScore> stored; // as last read or saved: each old entry keeps its accuracy
};
