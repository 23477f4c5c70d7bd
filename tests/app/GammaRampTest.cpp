/*
 * Checks how a brightness factor becomes a gamma table, and how the shared ramp object clamps,
 * applies and gives up that brightness. BuildTable serves as the reference for the second test, so
 * the first pins its values down with plain numbers.
 */
#include "app/GammaRamp.h"

#include <gtest/gtest.h>

namespace {

TEST(GammaRamp, TableScalesTheLinearRampAndSaturates)
{
    // The expected entry is index times factor, cut to a whole number, held at 255 and multiplied
    // by 256. With 1.5, index 101 gives 151.5, so 151 * 256; with 2.0, index 128 gives 256, so 255
    // * 256.
    const struct {
        float factor;
        int index;
        int entry;
    } cases[] = {
        {1.0f, 0, 0},          {1.0f, 1, 256},       {1.0f, 200, 200 * 256}, {1.0f, 255, 255 * 256},
        {0.5f, 255, 127 * 256}, {0.5f, 3, 1 * 256},  {2.0f, 127, 254 * 256}, {2.0f, 128, 255 * 256},
        {2.0f, 255, 255 * 256}, {0.0f, 255, 0},      {1.5f, 101, 151 * 256},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGammaRamp::BuildTable(c.factor)[c.index], c.entry) << "factor " << c.factor << " entry " << c.index;

    const platform::GammaTable identity = CGammaRamp::BuildTable(1.0f);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(identity[i], i * 256);
}

TEST(GammaRamp, BrightnessClampsAndRestoreGoesBackToTheIdentity)
{
    CGammaRamp& gamma = CGammaRamp::Instance();
    gamma.Init();
    EXPECT_FLOAT_EQ(gamma.GetBrightness(), 1.0f);
    EXPECT_EQ(gamma.Ramp().red, CGammaRamp::BuildTable(1.0f));

    const struct {
        float set, stored;
    } cases[] = {{2.5f, 2.0f}, {-1.0f, 0.0f}, {0.5f, 0.5f}, {2.0f, 2.0f}, {0.0f, 0.0f}};
    // The ramp is compared with the table of the stored value, so a clamped getter over an
    // unclamped ramp would fail.
    for (const auto& c : cases) {
        gamma.SetBrightness(c.set);
        EXPECT_FLOAT_EQ(gamma.GetBrightness(), c.stored) << c.set;
        EXPECT_EQ(gamma.Ramp().red, CGammaRamp::BuildTable(c.stored)) << c.set;
        EXPECT_EQ(gamma.Ramp().green, gamma.Ramp().red);
        EXPECT_EQ(gamma.Ramp().blue, gamma.Ramp().red);
    }

    // A brightness other than 1 makes the return to the identity visible.
    gamma.SetBrightness(1.7f);
    EXPECT_TRUE(gamma.HoldsWindow());
    RestoreGammaAtExit();
    EXPECT_FALSE(gamma.HoldsWindow());
    EXPECT_EQ(gamma.Ramp().red, CGammaRamp::BuildTable(1.0f));
}

} // namespace
