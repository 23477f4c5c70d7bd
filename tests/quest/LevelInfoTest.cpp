/*
 * Pins down how level info text becomes a LevelInfo record: 33 numbers on nine lines, then 21
 * lines of text. NumberedFile makes an input in which each value tells its own position, and
 * Numbers and Texts flatten the record into vectors, so a field filled from the wrong place shows
 * at once. kTextLineOfField joins the two orders, since the file and the record list the
 * animations differently. The failure test cuts or damages the same input and expects the values
 * read so far to stay and the rest to be empty.
 */
#include "quest/LevelInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// Numbers 1..33 on the nine lines, then "text1".."text21".
std::string NumberedFile(const std::string& lineEnd = "\n")
{
    const int perLine[] = {3, 6, 3, 3, 3, 3, 3, 6, 3};
    std::string text;
    int number = 1;
    for (int count : perLine) {
        // No space follows the last number of a line, because a trailing space there makes the
        // read fail.
        for (int i = 0; i < count; ++i)
            text += std::to_string(number++) + (i + 1 < count ? " " : "");
        text += lineEnd;
    }
    for (int line = 1; line <= 21; ++line)
        text += "text" + std::to_string(line) + lineEnd;
    return text;
}

// Every float of the record in field order, and every text field in field order.
std::vector<float> Numbers(const LevelInfo& info)
{
    std::vector<float> all;
    // Eleven vectors of three floats; the field + 3 below depends on each being an array of at
    // least that length.
    for (const float* field : {info.scenePosition, info.sceneRotation, info.wedgePosition, info.wedgeScale,
                               info.wedgeRotation, info.mervinPosition, info.unusedMervinNumbers, info.mervinRotation,
                               info.enemyPosition, info.enemyScale, info.enemyRotation})
        all.insert(all.end(), field, field + 3);
    return all;
}

std::vector<std::string> Texts(const LevelInfo& info)
{
    std::vector<std::string> all;
    for (const char* field : {info.shotsFile, info.wedgeMesh, info.wedgeTexture, info.wedgeSkeleton, info.wedgeIdle,
                              info.wedgeHurt, info.wedgeDeath, info.wedgeAttack, info.mervinModel, info.unusedMervinText,
                              info.mervinSkeleton, info.mervinIdle, info.mervinHurt, info.mervinDeath, info.mervinAttack,
                              info.enemyModel, info.enemySkeleton, info.enemyIdle, info.enemyHurt, info.enemyDeath,
                              info.enemyAttack})
        all.emplace_back(field);
    return all;
}

// The text line each record field comes from: animations are idle, attack, hurt, death in
// the file and idle, hurt, death, attack in the record.
const int kTextLineOfField[21] = {1, 2, 3, 4, 5, 7, 8, 6, 9, 10, 11, 12, 14, 15, 13, 16, 17, 18, 20, 21, 19};

TEST(LevelInfo, FieldsComeFromTheirNumbersAndLines)
{
    for (const char* lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CRLF" : "LF");
        const LevelInfo info = ParseLevelInfo("Scripts/level2info.info", NumberedFile(lineEnd));
        EXPECT_STREQ(info.infoPath, "Scripts/level2info.info");
        const std::vector<float> numbers = Numbers(info);
        for (int i = 0; i < 33; ++i)
            EXPECT_EQ(numbers[i], i + 1.0f) << "number " << i + 1;
        const std::vector<std::string> texts = Texts(info);
        for (int i = 0; i < 21; ++i)
            EXPECT_EQ(texts[i], "text" + std::to_string(kTextLineOfField[i])) << "field " << i;
        EXPECT_STREQ(info.wedgeAttack, "text6");
        EXPECT_STREQ(info.wedgeHurt, "text7");
    }
}

TEST(LevelInfo, SecondLineHoldsSceneRotationAndWedgePosition)
{
    // Nine number lines in all, so that the text fields begin where the parser looks for them.
    std::string text = "0 0 0\n10 20 30 1 2 3\n" + std::string("1 1 1\n0 0 0\n0 0 0\n1 1 1\n0 0 0\n0 0 0 1 1 1\n0 0 0\n");
    text += "Assets/Camera/shots.bin\nAssets/Model/Characters/Wedge Mesh.m3d\n";
    const LevelInfo info = ParseLevelInfo("x", text);
    EXPECT_EQ(info.sceneRotation[0], 10);
    EXPECT_EQ(info.sceneRotation[1], 20);
    EXPECT_EQ(info.sceneRotation[2], 30);
    EXPECT_EQ(info.wedgePosition[0], 1);
    EXPECT_EQ(info.wedgePosition[1], 2);
    EXPECT_EQ(info.wedgePosition[2], 3);
    EXPECT_STREQ(info.shotsFile, "Assets/Camera/shots.bin");
    EXPECT_STREQ(info.wedgeMesh, "Assets/Model/Characters/Wedge Mesh.m3d") << "spaces belong to the line";
    EXPECT_STREQ(info.wedgeTexture, "") << "the file ends here";
}

TEST(LevelInfo, NumbersAreConvertedLikeAtof)
{
    // A word that is no number still takes up a place as 0, so 1 2 3 lands in wedgePosition; 7abc
    // gives its leading 7 and 0x10 is read as hexadecimal 16.
    const LevelInfo info = ParseLevelInfo("x", "-1.5 +2e1 .25\n7abc 0x10 junk 1 2 3\n");
    EXPECT_EQ(info.scenePosition[0], -1.5f);
    EXPECT_EQ(info.scenePosition[1], 20.0f);
    EXPECT_EQ(info.scenePosition[2], 0.25f);
    EXPECT_EQ(info.sceneRotation[0], 7.0f);
    EXPECT_EQ(info.sceneRotation[1], 16.0f);
    EXPECT_EQ(info.sceneRotation[2], 0.0f);
    EXPECT_EQ(info.wedgePosition[2], 3.0f);
}

struct BrokenCase {
    const char* name;
    std::string text;
    int numbersRead; // numbers that keep their value; every later field is 0 or empty
    int linesRead;   // text lines in file order that were read
};

TEST(LevelInfo, AFailedReadLeavesEveryLaterFieldEmpty)
{
    const std::string good = NumberedFile();
    const size_t firstLineEnd = good.find('\n');
    const size_t textStart = good.find("text1");
    // One character too many: 127 plus the terminator is the most a text field takes.
    const std::string tooLong(128, 'x');
    const std::vector<BrokenCase> cases = {
        {"trailing space after the third number", good.substr(0, firstLineEnd) + " " + good.substr(firstLineEnd), 3, 0},
        {"fourth number on the first line", good.substr(0, firstLineEnd) + " 9" + good.substr(firstLineEnd), 3, 0},
        {"missing numbers at the end of the file", good.substr(0, good.find("10 ")), 9, 0},
        {"last number line without its end of line", good.substr(0, textStart - 1), 33, 0},
        {"text line of 128 characters", good.substr(0, textStart) + "text1\ntext2\n" + tooLong + "\ntext4\n", 33, 2},
        {"empty file", "", 0, 0},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelInfo info = ParseLevelInfo("x", c.text);
        const std::vector<float> numbers = Numbers(info);
        for (int i = 0; i < 33; ++i)
            EXPECT_EQ(numbers[i], i < c.numbersRead ? i + 1.0f : 0.0f) << "number " << i + 1;
        const std::vector<std::string> texts = Texts(info);
        for (int i = 0; i < 21; ++i) {
            // Fields are not in file order, so the line number decides: with 2 lines read, fields
            // 0 and 1 are filled.
            const int line = kTextLineOfField[i];
            EXPECT_EQ(texts[i], line <= c.linesRead ? "text" + std::to_string(line) : "") << "field " << i;
        }
    }
}

TEST(LevelInfo, ALineOf127CharactersFits)
{
    const std::string line(127, 'y');
    const std::string good = NumberedFile();
    const LevelInfo info = ParseLevelInfo("x", good.substr(0, good.find("text1")) + line + "\ntext2\n");
    EXPECT_EQ(std::string(info.shotsFile), line);
    // The line after the longest one allowed is still read from its start.
    EXPECT_STREQ(info.wedgeMesh, "text2");
}

TEST(LevelInfo, ReadsFromAFileAndSurvivesAMissingOne)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("bardwyn_levelinfo_test-" + std::to_string(::getpid()) + ".info");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string text = NumberedFile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    const LevelInfo info = ReadLevelInfo(path.string());
    EXPECT_EQ(info.enemyRotation[2], 33.0f);
    EXPECT_STREQ(info.enemyAttack, "text19");
    std::filesystem::remove(path);

    // 213 characters, and no such file: infoPath keeps the first 127, while the numbers are 0 and
    // the texts empty.
    const std::string longPath = "Scripts/" + std::string(200, 'n') + ".info";
    const LevelInfo missing = ReadLevelInfo(longPath);
    EXPECT_EQ(std::string(missing.infoPath), longPath.substr(0, 127));
    EXPECT_EQ(Numbers(missing), std::vector<float>(33, 0.0f));
    EXPECT_EQ(Texts(missing), std::vector<std::string>(21, ""));
}

} // namespace
