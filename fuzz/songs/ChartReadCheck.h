#pragma once
// What every chart reader's fuzz target asks of a read: a refusal carries its reason, and every
// note the note rules make of a track lies on a lane the board has, in time order.
#include "songs/ChartSong.h"
#include "songs/NoteRules.h"

#include <cmath>
#include <cstdlib>

inline void CheckChartRead(const songs::ChartReadResult& read)
{
    if (!read.ok) {
        if (read.error.empty())
            std::abort();
        return;
    }
    for (const auto& instrument : read.song.tracks) {
        for (const songs::ChartTrack& track : instrument) {
            const auto notes = songs::ApplyNoteRules(read.song, track, {});
            for (size_t i = 0; i < notes.size(); ++i) {
                if (notes[i].lane < 0 || notes[i].lane >= songs::kGemLanes || !std::isfinite(notes[i].seconds) ||
                    notes[i].sustainSeconds < 0 || (i > 0 && notes[i].seconds < notes[i - 1].seconds))
                    std::abort();
            }
        }
    }
}
