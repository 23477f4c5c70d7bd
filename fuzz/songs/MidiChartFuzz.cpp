// The .mid reader and the note rules on arbitrary bytes: bounded, and every note it yields
// lies on a lane the board has, in time order.
#include "songs/MidiChartReader.h"
#include "songs/NoteRules.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const songs::ChartReadResult read = songs::ReadMidiChart(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.ok) {
        if (read.error.empty())
            std::abort();
        return 0;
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
    return 0;
}
