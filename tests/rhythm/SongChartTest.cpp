/*
 * Builds chart files as bytes in memory and checks what the parser makes of them, then does the
 * same through a real file on disk. A chart is a note count, the rest of a header and then the
 * records; the cases pin down which records survive a wrong count, a cut file or a lane off the
 * fretboard. The last test covers deriving a song's companion file names from one path.
 */
#include "rhythm/SongChart.h"

#include "ChartBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

using charttest::ChartBytes;

// Floats are compared exactly, since the parser should hand back the stored values without any
// arithmetic. The size check comes first because the loop indexes b by a's length.
bool SameNotes(const std::vector<ChartNote>& a, const std::vector<ChartNote>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].lane != b[i].lane || a[i].timeMs != b[i].timeMs || a[i].lengthCs != b[i].lengthCs ||
            a[i].hammerOn != b[i].hammerOn)
            return false;
    return true;
}

TEST(SongChart, ParsesRecordsInFileOrder)
{
    // Two notes share 1500 ms with lane 4 ahead of lane 2, so ordering by lane would fail; the
    // negative length and the flag 7 must come through unchanged.
    const std::vector<ChartNote> notes = {{0, 0.0f, 0.0f, 0}, {4, 1500.0f, 250.0f, 1}, {2, 1500.0f, -3.0f, 7}};
    std::vector<unsigned char> bytes = ChartBytes(3, notes, 0xAB); // header bytes carry no meaning
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}); // ignored tail
    EXPECT_TRUE(SameNotes(ParseSongChart(bytes.data(), bytes.size()), notes));
}

TEST(SongChart, BoundedByCountAndByFile)
{
    const std::vector<ChartNote> three = {{0, 10.0f, 0.0f, 0}, {1, 20.0f, 0.0f, 0}, {2, 30.0f, 0.0f, 0}};
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        size_t expected;
    };
    std::vector<unsigned char> cutRecord = ChartBytes(3, three);
    // Five bytes short, the third record is incomplete and is dropped whole, leaving two.
    cutRecord.resize(cutRecord.size() - 5);
    std::vector<unsigned char> cutHeader = ChartBytes(3, {});
    cutHeader.resize(60);
    // The smaller of the count and the whole records present wins. INT32_MAX also catches a size
    // computed in 32 bits, which would overflow.
    const Case cases[] = {
        {"count 0", ChartBytes(0, three), 0},
        {"negative count", ChartBytes(-3, three), 0},
        {"count below the records", ChartBytes(2, three), 2},
        {"count beyond the file", ChartBytes(1000000, three), 3},
        {"largest count", ChartBytes(INT32_MAX, three), 3},
        {"last record cut short", cutRecord, 2},
        {"header cut short", cutHeader, 0},
        {"only part of the count", {5, 0}, 0},
        {"empty file", {}, 0},
    };
    // The empty file may pass a null pointer with size 0.
    for (const Case& c : cases)
        EXPECT_EQ(ParseSongChart(c.bytes.data(), c.bytes.size()).size(), c.expected) << c.name;
}

TEST(SongChart, SkipsLanesOutsideTheFretboard)
{
    const std::vector<ChartNote> notes = {{-1, 1.0f, 0, 0}, {0, 2.0f, 0, 0}, {5, 3.0f, 0, 0}, {4, 4.0f, 0, 0},
                                          {INT32_MIN, 5.0f, 0, 0}};
    const std::vector<unsigned char> bytes = ChartBytes(notes);
    const std::vector<ChartNote> read = ParseSongChart(bytes.data(), bytes.size());
    // Stops here on a wrong size, as the lines below index both notes. The time of 4 ms shows that
    // skipped records are still stepped over in full.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].lane, 0);
    EXPECT_EQ(read[1].lane, 4);
    EXPECT_EQ(read[1].timeMs, 4.0f);
}

TEST(SongChart, ReadsTheFileOrReportsItMissing)
{
    // The process id keeps test runs going on at the same time off each other's file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("bardwyn_chart_test-" + std::to_string(::getpid()) + ".kzb");
    const std::vector<ChartNote> notes = {{3, 250.0f, 100.0f, 1}, {1, 900.0f, 0.0f, 0}};
    std::vector<unsigned char> bytes = ChartBytes(40, notes); // count larger than the file holds
    bytes.push_back(0x77);                                    // and a stray byte
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    // Starts with a stale note, which a successful read must replace rather than append to.
    std::vector<ChartNote> read = {{0, 1, 1, 1}};
    EXPECT_TRUE(ReadSongChart(path.string(), read));
    EXPECT_TRUE(SameNotes(read, notes));
    std::filesystem::remove(path);

    // The same path is now gone, and the two notes of the first read must not survive the failure.
    EXPECT_FALSE(ReadSongChart(path.string(), read));
    EXPECT_TRUE(read.empty());
}

TEST(SongChart, SongFileNameReplacesTheLastThreeCharacters)
{
    struct Case {
        const char* base;
        const char* extension;
        const char* expected;
    };
    // The cut goes by length alone, with no search for a dot: "abc" is all extension and becomes
    // "kzb".
    const Case cases[] = {
        {"Assets/Songs/Tavern_easy.abc", "kzb", "Assets/Songs/Tavern_easy.kzb"},
        {"Assets/Songs/Tavern_easy.abc", "hss", "Assets/Songs/Tavern_easy.hss"},
        {"Songs\\x.kzb", "hss", "Songs\\x.hss"},
        {"abc", "kzb", "kzb"},
        {"ab", "kzb", ""}, // too short to take the extension: refused
        {"", "hss", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SongFileName(c.base, c.extension), c.expected) << c.base;
}

} // namespace
