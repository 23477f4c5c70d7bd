/*
 * Checks the chain of ever smaller copies of a picture, first the level sizes, then the averaged
 * texels, then the file that stores them. The packed bytes from MakeMipmapLevels go into
 * EncodeMipmapFile, and FindMipmapLevels finds them again only if the file fits the picture it is
 * given. Everything is done on byte vectors in memory.
 */
#include "media/MipmapChain.h"
#include "media/PictureFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixtures::Bytes;
using fixtures::Noise;

// The picture itself is not in the list. Each side is halved rounding down but not below 1, until
// both are 1: 5x3 gives 2x1, then 1x1. A zero or negative side, or one of 65536, gives an empty
// list.
TEST(MipmapChain, LevelsAreSizedAsGLHalvesThem)
{
    const struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {1, 1, {}},
        {2, 1, {{1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {0, 4, {}},
        {4, -2, {}},
        {65536, 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> sizes;
        for (const MipmapLevelSize& level : MipmapLevelSizes(c.width, c.height))
            sizes.emplace_back(level.width, level.height);
        EXPECT_EQ(sizes, c.sizes) << c.width << "x" << c.height;
    }
}

// The order of rounding matters. In the grey 2x2 case the rows give 15 and 35.5, rounded to 36,
// and their mean 25.5 becomes 26; one mean of all four, 25.25, would give 25. Later levels start
// from rounded texels: in the 4x1 case 1 and 150 give 76.
TEST(MipmapChain, EachTexelIsTheSampleOfTheLevelAboveAtItsCentre)
{
    const struct Case {
        const char* name;
        int width, height, bytesPerPixel;
        Bytes pixels;
        // The levels below the picture, largest first, packed with nothing between rows or levels.
        Bytes levels;
    } cases[] = {
        // Two by two: the mean of each row's mean, each rounded half up, per channel.
        {"2x2 grey", 2, 2, 1, {10, 20, 30, 41}, {26}},
        {"2x2 BGR", 2, 2, 3, {0, 0, 255, 255, 0, 0, 0, 255, 0, 1, 1, 1}, {65, 64, 65}},
        // A row halves along its length only; a column along its height only.
        {"4x1 BGRA", 4, 1, 4, {0, 0, 0, 0, 2, 4, 6, 8, 100, 100, 100, 100, 200, 200, 200, 255},
         {1, 2, 3, 4, 150, 150, 150, 178, 76, 76, 77, 91}},
        {"1x4 grey", 1, 4, 1, {0, 10, 20, 30}, {5, 25, 15}},
        // An odd side: the centre of the one texel below falls on the middle texel above.
        {"3x1 grey", 3, 1, 1, {0, 90, 255}, {90}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeMipmapLevels(c.pixels.data(), c.width, c.height, c.bytesPerPixel), c.levels) << c.name;
}

TEST(MipmapChain, AFileGivesBackTheLevelsItWasMadeWith)
{
    for (const int bytesPerPixel : {1, 3, 4}) {
        // The levels of 16x4 are 8x2, 4x1, 2x1 and 1x1, 23 texels in all, so 23, 69 or 92 bytes by
        // depth.
        const Bytes pixels = Noise(static_cast<size_t>(16 * 4 * bytesPerPixel), 7);
        const Bytes levels = MakeMipmapLevels(pixels.data(), 16, 4, bytesPerPixel);
        const Bytes file = EncodeMipmapFile(pixels.data(), 16, 4, bytesPerPixel, levels);
        ASSERT_EQ(file.size(), MipmapFileSize(16, 4, bytesPerPixel));
        // The result points into the file's bytes and is not a copy, so the file must outlive it.
        const unsigned char* found = FindMipmapLevels(file.data(), file.size(), pixels.data(), 16, 4, bytesPerPixel);
        ASSERT_NE(found, nullptr) << bytesPerPixel;
        EXPECT_EQ(Bytes(found, found + levels.size()), levels) << bytesPerPixel;
        EXPECT_EQ(found, file.data() + file.size() - levels.size()) << "the levels end the file";
    }
}

TEST(MipmapChain, AFileForAnotherPictureOrDamagedIsNotUsed)
{
    constexpr int kWidth = 8, kHeight = 8, kBytes = 3;
    const Bytes pixels = Noise(kWidth * kHeight * kBytes, 3);
    const Bytes file = EncodeMipmapFile(pixels.data(), kWidth, kHeight, kBytes,
                                        MakeMipmapLevels(pixels.data(), kWidth, kHeight, kBytes));
    Bytes edited = pixels;
    // Flips a single bit, leaving every size the same, so only a check on the picture's contents
    // can tell the two apart.
    edited[100] ^= 1;
    // Each call copies the good file and sets one byte, so a case fails for that byte alone.
    const auto changed = [&file](size_t at, unsigned char to) {
        Bytes copy = file;
        copy[at] = to;
        return copy;
    };
    Bytes longer = file;
    longer.push_back(0);
    // The 4x16 case keeps the picture's byte count at 192, so that count cannot give it away. An
    // 8x8 picture has three levels, which makes a count of 2 wrong. The cast on the checksum byte
    // wraps 255 to 0, still a different value.
    const struct Case {
        const char* name;
        Bytes bytes;
        // A reference, so it must be bound to pixels or edited, which outlive the table.
        const Bytes& picture;
        int width, height, bytesPerPixel;
    } cases[] = {
        {"a pixel of the picture changed", file, edited, kWidth, kHeight, kBytes},
        {"another width", file, pixels, kWidth / 2, kHeight * 2, kBytes},
        {"another depth", file, pixels, kWidth, kHeight, 1},
        {"one byte short", Bytes(file.begin(), file.end() - 1), pixels, kWidth, kHeight, kBytes},
        {"one byte long", longer, pixels, kWidth, kHeight, kBytes},
        {"empty", Bytes(), pixels, kWidth, kHeight, kBytes},
        {"another format's magic", changed(7, '2'), pixels, kWidth, kHeight, kBytes},
        {"width field", changed(8, kWidth + 1), pixels, kWidth, kHeight, kBytes},
        {"depth field", changed(12, 4), pixels, kWidth, kHeight, kBytes},
        {"level count", changed(13, 2), pixels, kWidth, kHeight, kBytes},
        {"checksum", changed(14, static_cast<unsigned char>(file[14] + 1)), pixels, kWidth, kHeight, kBytes},
        {"a one by one picture has none", file, pixels, 1, 1, kBytes},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindMipmapLevels(c.bytes.data(), c.bytes.size(), c.picture.data(), c.width, c.height, c.bytesPerPixel),
                  nullptr)
            << c.name;
}

TEST(MipmapChain, TheFileStandsBesideItsPicture)
{
    // The suffix follows the whole name, extension included, so pictures differing only in
    // extension get separate files.
    EXPECT_EQ(MipmapFilePath("Assets\\Images\\HUD\\Damage.tga"), "Assets\\Images\\HUD\\Damage.tga.mips");
}

} // namespace
