// The song chart reader on arbitrary bytes: it must stay inside the buffer and keep only
// lanes 0..4, whatever the count says.
#include "rhythm/SongChart.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<ChartNote> notes = ParseSongChart(data, size);
    const size_t wholeRecords = size < kChartHeaderBytes ? 0 : (size - kChartHeaderBytes) / kChartRecordBytes;
    if (notes.size() > wholeRecords)
        std::abort();
    for (const ChartNote& note : notes)
        if (note.lane < 0 || note.lane >= kLaneCount)
            std::abort();
    return 0;
}
