// The .chart reader and the note rules on arbitrary text (ChartReadCheck.h).
#include "fuzz/songs/ChartReadCheck.h"
#include "songs/ChartTextReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckChartRead(songs::ReadChartText(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
