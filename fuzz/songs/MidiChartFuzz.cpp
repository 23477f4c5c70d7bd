// The .mid reader and the note rules on arbitrary bytes (ChartReadCheck.h).
#include "fuzz/songs/ChartReadCheck.h"
#include "songs/MidiChartReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckChartRead(songs::ReadMidiChart(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
