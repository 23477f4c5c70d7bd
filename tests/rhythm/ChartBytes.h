/*
 * Builds the bytes of a chart file in memory: a four-byte note count, a 128-byte header block,
 * then 13 bytes a note (lane, time, length, hammer-on flag). The four-byte values all go through
 * PutInt32, so the result depends neither on the machine's byte order nor on the padding of
 * ChartNote.
 */
#pragma once
// Song chart files written byte by byte for the tests.
#include "rhythm/SongChart.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace charttest {

inline void PutInt32(std::vector<unsigned char>& out, int32_t value)
{
    // Low byte first: 0x01020304 is stored as 04 03 02 01.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(bits >> shift));
}

inline void PutFloat(std::vector<unsigned char>& out, float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutInt32(out, bits);
}

// count, a header block filled with headerByte, then the records.
inline std::vector<unsigned char> ChartBytes(int32_t count, const std::vector<ChartNote>& notes,
                                             unsigned char headerByte = 0)
{
    std::vector<unsigned char> out;
    // The count is written as given, so a test can state one that differs from the records that
    // follow.
    PutInt32(out, count);
    out.insert(out.end(), 128, headerByte);
    for (const ChartNote& note : notes) {
        PutInt32(out, note.lane);
        PutFloat(out, note.timeMs);
        PutFloat(out, note.lengthCs);
        out.push_back(note.hammerOn);
    }
    return out;
}

inline std::vector<unsigned char> ChartBytes(const std::vector<ChartNote>& notes)
{
    return ChartBytes(static_cast<int32_t>(notes.size()), notes);
}

} // namespace charttest
