// The shipped battle files: each sets both lives and all three fighters, with strikes that
// come at intervals and damage numbers that spread (the balance itself is measured by
// bench/balance_simulation).
#include "battle/BattleFile.h"
#include "content/ShippedData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class BattleFilesContentTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (!content::DataFolderBuilt())
            GTEST_SKIP() << "no generated data folder";
    }
};

TEST_P(BattleFilesContentTest, SetsEveryValue)
{
    BattleFileValues values;
    ASSERT_TRUE(ReadBattleFile((content::DataFolder() / GetParam()).string(), values));
    ASSERT_TRUE(values.partyLife && values.enemyLife);
    EXPECT_GT(*values.partyLife, 0);
    EXPECT_GT(*values.enemyLife, 0);
    for (int fighter = 0; fighter < kBattleCharacters; ++fighter) {
        ASSERT_TRUE(values.fighters[fighter]) << "fighter " << fighter;
        const FighterValues& f = *values.fighters[fighter];
        EXPECT_GT(f.interval, 0) << "fighter " << fighter << " would strike every frame";
        EXPECT_NE(f.normal.first, f.normal.second) << "fighter " << fighter << " has no damage spread";
        EXPECT_GT(std::min(f.lowered.first, f.lowered.second), 0) << "fighter " << fighter << " could heal with a strike";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, BattleFilesContentTest,
                         ::testing::Values("Scripts/Level1.bwsf", "Scripts/Level2.bwsf", "Scripts/Level3.bwsf"));

} // namespace
