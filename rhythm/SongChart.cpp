/*
 * Decodes song charts into notes and builds the names of a song's companion files. ReadSongChart
 * only gathers bytes and leaves the decoding to ParseSongChart, so charts from disk and from
 * memory pass the same checks. The bar length is read separately, from the header alone.
 */
#include "rhythm/SongChart.h"

#include "platform/FileSystem.h"
#include "rhythm/SongResults.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t ReadInt32(const unsigned char* p)
{
    // Built byte by byte because 13-byte records leave fields unaligned; this also makes the
    // result independent of the machine's byte order.
    const uint32_t value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(value);
}

float ReadFloat(const unsigned char* p)
{
    const uint32_t bits = static_cast<uint32_t>(ReadInt32(p));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Records the count announces, limited to the whole records present in size bytes.
size_t RecordsToRead(int32_t count, size_t size)
{
    // A negative count would turn into a huge size_t, and a size below the header would wrap round
    // in the subtraction.
    if (count <= 0 || size < kChartHeaderBytes)
        return 0;
    // With 200 bytes and a count of 10, (200 - 132) / 13 gives 5 records.
    return std::min(static_cast<size_t>(count), (size - kChartHeaderBytes) / kChartRecordBytes);
}

} // namespace

std::vector<ChartNote> ParseSongChart(const unsigned char* data, size_t size)
{
    std::vector<ChartNote> notes;
    if (size < 4)
        return notes;
    const size_t records = RecordsToRead(ReadInt32(data), size);
    notes.reserve(records);
    for (size_t i = 0; i < records; ++i) {
        const unsigned char* record = data + kChartHeaderBytes + i * kChartRecordBytes;
        ChartNote note;
        note.lane = ReadInt32(record);
        note.timeMs = ReadFloat(record + 4);
        note.lengthCs = ReadFloat(record + 8);
        note.hammerOn = record[12];
        // The lane serves as an index into arrays of kLaneCount elements.
        if (note.lane >= 0 && note.lane < kLaneCount)
            notes.push_back(note);
    }
    return notes;
}

bool ReadSongChart(std::string_view path, std::vector<ChartNote>& notes)
{
    notes.clear();
    std::FILE* file = platform::OpenFile(path, "rb");
    if (!file)
        return false;
    // Only the header and the records the count announces are read; what follows is ignored.
    std::vector<unsigned char> bytes(kChartHeaderBytes);
    // Shrinks the buffer to what was read; a file shorter than the header then parses to no notes,
    // yet the function returns true.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    if (bytes.size() == kChartHeaderBytes) {
        const int32_t count = ReadInt32(bytes.data());
        unsigned char record[kChartRecordBytes];
        // Growing record by record keeps memory bound to the file's real size, not to the count it
        // claims.
        for (int32_t i = 0; i < count && std::fread(record, 1, sizeof record, file) == sizeof record; ++i)
            bytes.insert(bytes.end(), record, record + sizeof record);
    }
    std::fclose(file);
    notes = ParseSongChart(bytes.data(), bytes.size());
    return true;
}

double ReadChartBarMs(std::string_view path)
{
    std::FILE* file = platform::OpenFile(path, "rb");
    if (!file)
        return 0.0;
    unsigned char header[kChartHeaderBytes] = {};
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    // Only the bytes actually read after the count are passed on.
    return got > 4 ? ChartHeaderBarMs(header + 4, got - 4) : 0.0;
}

std::string SongFileName(std::string_view basePath, std::string_view extension)
{
    if (basePath.size() < 3 || extension.size() != 3)
        return {};
    std::string name(basePath);
    // The dot comes from the base path: "abc.mp3" with "kzb" becomes "abc.kzb".
    name.replace(name.size() - 3, 3, extension);
    return name;
}
