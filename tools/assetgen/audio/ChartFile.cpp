/*
 * Assembles the whole chart in one string and writes it in a single call, so the order and sizes
 * of the PutBytes calls fix the record layout.
 */
#include "audio/ChartFile.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace audio {
namespace {

void PutBytes(std::string& out, const void* data, size_t size)
{
    // Little-endian host: the bytes of the value are the file's bytes.
    static_assert(std::endian::native == std::endian::little);
    out.append(static_cast<const char*>(data), size);
}

} // namespace

void WriteChartFile(const std::filesystem::path& path, const std::vector<ChartNote>& notes,
                    const std::string& headerText)
{
    constexpr size_t kHeaderBytes = 128;
    std::string out;
    const int32_t count = static_cast<int32_t>(notes.size());
    PutBytes(out, &count, 4);
    // Cutting to 127 bytes leaves room for at least one zero when the resize pads to 128.
    std::string header = headerText.substr(0, kHeaderBytes - 1);
    header.resize(kHeaderBytes, '\0');
    out += header;
    for (const ChartNote& note : notes) {
        // Fields go out one at a time because ChartNote is padded in memory, while a file record
        // takes 13 bytes; two notes make 4 + 128 + 26 = 158.
        PutBytes(out, &note.lane, 4);
        PutBytes(out, &note.timeMs, 4);
        PutBytes(out, &note.holdHundredths, 4);
        PutBytes(out, &note.hammerOn, 1);
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace audio
