#pragma once
// The song chart file (".kzb"): an int32 note count, a 128-byte header block that is skipped,
// then 13-byte records (int32 lane, float time in ms, float hold length in 1/100 s, uint8
// hammer-on), little-endian. The reader is bounded by the file: a count larger than the file
// holds gives only the whole records that are there, and records of a lane outside 0..4 are
// skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One chart record with its raw values.
struct ChartNote {
    int32_t lane = 0;
    float timeMs = 0.0f;
    float lengthCs = 0.0f; // hundredths of a second; 0 or less means no hold tail
    uint8_t hammerOn = 0;
};

constexpr int kLaneCount = 5;
constexpr size_t kChartHeaderBytes = 4 + 128;
constexpr size_t kChartRecordBytes = 13;

// The notes of a chart held in memory, in file order.
std::vector<ChartNote> ParseSongChart(const unsigned char* data, size_t size);

// Reads the chart file. False when it cannot be opened (notes left empty).
bool ReadSongChart(std::string_view path, std::vector<ChartNote>& notes);

// The bar length (ms) the chart's header block names, as the game's own charts do ("bar 1935.484
// ms"); 0 when the file cannot be read or its header names none.
double ReadChartBarMs(std::string_view path);

// The name of a song's chart or high-score file: the base path with its last three characters
// replaced by the three-character extension ("kzb", "hss"). Empty when the base path is
// shorter than three characters, so that no other file is opened in its place.
std::string SongFileName(std::string_view basePath, std::string_view extension);
