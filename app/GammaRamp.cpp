/*
 * Computes one table from a brightness factor, copies it to all three channels and passes it to
 * the window only while holdsWindow is set.
 */
#include "app/GammaRamp.h"

#include <algorithm>

CGammaRamp& CGammaRamp::Instance()
{
    static CGammaRamp gamma;
    return gamma;
}

platform::GammaTable CGammaRamp::BuildTable(float factor)
{
    platform::GammaTable table{};
    for (int i = 0; i < 256; ++i) {
        // With a factor of 1.5, entry 100 becomes 150 and is stored as 38400, while entry 200
        // stops at 255 and is stored as 65280.
        const int level = static_cast<int>(std::min(static_cast<float>(i) * factor, 255.0f));
        table[static_cast<size_t>(i)] = static_cast<uint16_t>(std::max(level, 0) * 256);
    }
    return table;
}

void CGammaRamp::Apply(float factor)
{
    ramp.red = BuildTable(factor);
    ramp.green = ramp.red;
    ramp.blue = ramp.red;
    if (holdsWindow)
        platform::SetWindowGammaRamp(ramp);
}

void CGammaRamp::Init()
{
    holdsWindow = true;
    brightness = 1.0f;
    restoreBrightness = 1.0f;
    Apply(brightness);
}

void CGammaRamp::SetBrightness(float factor)
{
    if (!(factor >= kMinBrightness)) // not a number becomes the darkest setting too
        factor = kMinBrightness;
    else if (factor > kMaxBrightness)
        factor = kMaxBrightness;
    brightness = factor;
    Apply(brightness);
}

void CGammaRamp::Restore()
{
    Apply(restoreBrightness);
    // Cleared after Apply, which would otherwise skip the window and leave the last brightness on
    // it.
    holdsWindow = false;
}

void RestoreGammaAtExit()
{
    CGammaRamp& gamma = CGammaRamp::Instance();
    if (gamma.HoldsWindow())
        gamma.Restore();
}
