// The shipped credits: the list's lines fit the reader's buffer and end with "END" and the
// music file, which exists; the seventeen portraits are 24-bit bitmaps the game can read.
#include "content/ShippedData.h"
#include "ui/CreditPortraits.h"
#include "media/ImageReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

constexpr size_t kLongestCreditLine = 49;

// Compares the whole line in any case: "End" matches, "The End" does not. The line is taken by
// value, so the caller's text keeps its case.
bool IsEnd(std::string line)
{
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::toupper(c); });
    return line == "END";
}

class CreditsContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!content::DataFolderBuilt())
            GTEST_SKIP() << "no generated data folder";
    }
};

TEST_F(CreditsContentTest, ListFitsAndNamesItsMusic)
{
    const auto lines = content::ReadLines(content::DataFolder() / "Scripts/KZ_Credits.txt");
    const auto end = std::find_if(lines.begin(), lines.end(), IsEnd);
    ASSERT_NE(end, lines.end()) << "no END line";
    // Guards the read of the line after END further down.
    ASSERT_NE(end + 1, lines.end()) << "no music file after END";
    EXPECT_GT(end - lines.begin(), 20) << "a list worth scrolling";
    for (auto line = lines.begin(); line != end; ++line)
        EXPECT_LE(line->size(), kLongestCreditLine) << *line;
    const std::string music = *(end + 1);
    ASSERT_LE(music.size(), kLongestCreditLine);
    const std::string bytes = content::ReadBytes(content::DataFolder() / music);
    // Stops the test on a missing or tiny file before its first bytes are compared with the mark
    // that opens an Ogg stream.
    ASSERT_GT(bytes.size(), 100000u) << music << " is missing or too short to be music";
    EXPECT_EQ(bytes.substr(0, 4), "OggS") << music;
}

TEST_F(CreditsContentTest, SeventeenDistinctReadablePortraits)
{
    // The set drops repeats, so one path listed twice would leave it smaller than the count.
    std::set<std::string> distinct(std::begin(kCreditPortraitPaths), std::end(kCreditPortraitPaths));
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kCreditPortraitCount));
    for (const char* portrait : kCreditPortraitPaths) {
        const std::string path = (content::DataFolder() / portrait).string();
        const std::string bytes = content::ReadBytes(path);
        // 54 bytes are the two standard bitmap headers, 14 and 40, which keeps the reads at
        // offsets 22 to 28 inside the data.
        ASSERT_GE(bytes.size(), 54u) << portrait << " is missing";
        EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24u) << portrait << " is not a 24-bit bitmap";
        // The height is a signed little-endian number: bytes 00 01 00 00 give 256, and 00 FF FF FF
        // give -256, the top-down form. The highest byte is shifted as unsigned to avoid signed
        // overflow.
        const std::int32_t storedHeight = static_cast<std::int32_t>(
            static_cast<std::uint8_t>(bytes[22]) | static_cast<std::uint8_t>(bytes[23]) << 8 |
            static_cast<std::uint8_t>(bytes[24]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[25])) << 24);
        EXPECT_GT(storedHeight, 0) << portrait << " is stored top-down and would show upside down";
        int width = 0, height = 0;
        EXPECT_TRUE(LoadBMP(path, width, height)) << portrait;
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
    }
}

} // namespace
