#pragma once
// One song of the library: its folder and what the browser shows of it.
#include "songs/SongFolder.h"

#include <string>

namespace library {

struct LibrarySong {
    std::string folder;
    songs::SongSummary summary;
    int previewStartMs = -1; // song.ini preview_start_time; -1 when not given

    // Any five-fret instrument has notes at this difficulty (the game plays guitar, else the
    // first other instrument that has them).
    bool HasDifficulty(songs::Difficulty difficulty) const
    {
        for (const auto& instrument : summary.gemCounts)
            if (instrument[static_cast<int>(difficulty)] > 0)
                return true;
        return false;
    }
};

} // namespace library
