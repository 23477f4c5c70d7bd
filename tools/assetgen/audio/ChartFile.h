#pragma once
// The song chart file (.kzb): int32 count, a 128-byte header block that readers skip, then
// count records of int32 lane, float32 time (ms), float32 hold (1/100 s), uint8 hammer-on,
// all little-endian and packed.
#include "audio/ChartBuilder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace audio {

// headerText (cut to 127 bytes) fills the header block, for people reading the file.
void WriteChartFile(const std::filesystem::path& path, const std::vector<ChartNote>& notes,
                    const std::string& headerText);

} // namespace audio
