/*
 * Checks how ReadBattleFile turns the text of a battle file into optional values. Each test that
 * reads text writes it to a temporary file, has it parsed into a fresh BattleFileValues and
 * compares lives and fighters. An unset optional means the file gave no usable value, which is
 * different from a stored zero. Text that breaks off early still counts as read; a file that does
 * not exist is refused.
 */
#include "battle/BattleFile.h"

#include <gtest/gtest.h>

#include "CaseName.h"

#include <fstream>
#include <string>

namespace {

// The unnamed stream is destroyed at the end of its statement, so the text is flushed and the file
// closed before the path is returned. Binary mode keeps "\r\n" and "\n" exactly as the case spells
// them.
std::string WriteBattleFile(const std::string& name, const std::string& text)
{
    const std::string path = battletest::TempPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct FileCase {
    const char* what;
    std::string text;
    std::optional<int> partyLife;
    std::optional<int> enemyLife;
    std::optional<int> wedgeInterval;  // Wedge's interval when the file sets Wedge
};

class BattleFileCases : public testing::TestWithParam<FileCase> {};

TEST_P(BattleFileCases, ReadsOnlyWholeKeywordLinesAndWholeValues)
{
    const FileCase& c = GetParam();
    BattleFileValues values;
    ASSERT_TRUE(ReadBattleFile(WriteBattleFile("case.bwsf", c.text), values));
    EXPECT_EQ(values.partyLife, c.partyLife);
    EXPECT_EQ(values.enemyLife, c.enemyLife);
    const auto& wedge = values.fighters[static_cast<int>(BattleCharacter::Wedge)];
    // A mismatch ends the test here, so c.wedgeInterval is known to hold a value when it is
    // dereferenced below.
    ASSERT_EQ(wedge.has_value(), c.wedgeInterval.has_value());
    if (wedge) {
        EXPECT_EQ(wedge->interval, *c.wedgeInterval);
    }
}

// Values read before reading stops are kept: with ENEMYLIFE 1000 the party life of 70 stays, while
// the WEDGE lines after it are not reached. The 30 and 31 dashes mark both sides of the longest
// line that is skipped.
INSTANTIATE_TEST_SUITE_P(
    Lines, BattleFileCases,
    testing::Values(
        FileCase{"any order", "WEDGE\n3\n4\n5\nENEMYLIFE\n80\nPARTYLIFE\n120\n", 120, 80, 3},
        FileCase{"other lines skipped", "# life\nPARTYLIFE\n99\nnoise\n\nENEMYLIFE\n7\n", 99, 7, {}},
        FileCase{"trailing blank", "PARTYLIFE \n50\nWEDGE\t\n1\n2\n3\n", {}, {}, {}},
        FileCase{"another case", "partylife\n50\nWedge\n1\n2\n3\nENEMYLIFE\n9\n", {}, 9, {}},
        FileCase{"windows line breaks", "PARTYLIFE\r\n60\r\nWEDGE\r\n2\r\n1\r\n9\r\n", 60, {}, 2},
        FileCase{"last line unterminated", "ENEMYLIFE\n45", {}, 45, {}},
        FileCase{"value of four characters stops reading", "PARTYLIFE\n70\nENEMYLIFE\n1000\nWEDGE\n1\n2\n3\n", 70, {}, {}},
        FileCase{"keyword line of 31 characters stops reading",
                 "PARTYLIFE\n70\n" + std::string(31, '-') + "\nENEMYLIFE\n5\n", 70, {}, {}},
        FileCase{"line of 30 characters is skipped", std::string(30, '-') + "\nENEMYLIFE\n5\n", {}, 5, {}},
        FileCase{"fighter cut off by the end", "PARTYLIFE\n10\nWEDGE\n1\n2\n", 10, {}, {}},
        FileCase{"later keyword wins", "PARTYLIFE\n10\nPARTYLIFE\n20\n", 20, {}, {}},
        FileCase{"keyword in a value line stops reading", "PARTYLIFE\nWEDGE\n1\n2\n3\n", {}, {}, {}}),
    [](const testing::TestParamInfo<FileCase>& info) { return battletest::CaseName(info.index, info.param.what); });

// Leading blanks and signs are accepted, "4a" gives 4, and "x" gives 0. The empty line after "x"
// is used up as a value of 0, so it shifts nothing.
TEST(BattleFile, ValuesAreReadAsByAtoi)
{
    BattleFileValues values;
    ASSERT_TRUE(ReadBattleFile(WriteBattleFile("atoi.bwsf", "WEDGE\n 7\n-5\n+3\nMERVIN\nx\n\n4a\n"), values));
    const FighterValues& wedge = *values.fighters[static_cast<int>(BattleCharacter::Wedge)];
    EXPECT_EQ(wedge.interval, 7);
    EXPECT_EQ(wedge.normal.first, -5);
    EXPECT_EQ(wedge.normal.second, 3);
    const FighterValues& mervin = *values.fighters[static_cast<int>(BattleCharacter::Mervin)];
    EXPECT_EQ(mervin.interval, 0);
    EXPECT_EQ(mervin.normal.first, 0);
    EXPECT_EQ(mervin.normal.second, 4);
}

// The pair 10/3 becomes 12/5 when raised and 8/1 when lowered; a second number below the first is
// kept in that order.
TEST(BattleFile, RaisedAndLoweredPairsMoveBothNumbersByTwo)
{
    BattleFileValues values;
    ASSERT_TRUE(ReadBattleFile(WriteBattleFile("pairs.bwsf", "ENEMY\n4\n10\n3\n"), values));
    const FighterValues& enemy = *values.fighters[static_cast<int>(BattleCharacter::Enemy)];
    EXPECT_EQ(enemy.interval, 4);
    EXPECT_EQ(enemy.normal.first, 10);
    EXPECT_EQ(enemy.normal.second, 3);
    EXPECT_EQ(enemy.raised.first, 12);
    EXPECT_EQ(enemy.raised.second, 5);
    EXPECT_EQ(enemy.lowered.first, 8);
    EXPECT_EQ(enemy.lowered.second, 1);
}

TEST(BattleFile, MissingFileIsRefused)
{
    BattleFileValues values;
    EXPECT_FALSE(ReadBattleFile(battletest::TempPath("no-such-battle.bwsf"), values));
}

} // namespace
