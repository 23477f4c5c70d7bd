// The sound of a menu selection moving is short and ends quietly, so that scrolling through a
// menu gives a run of clean notes rather than a pile of long strums.
#include "content/ShippedData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(MenuSoundContent, TheMoveSoundIsShortAndEndsWithoutAClick)
{
    if (!content::DataFolderBuilt())
        GTEST_SKIP() << "no generated data folder";
    const content::WavSound wav = content::ReadWav(content::DataFolder() / "Assets/Sounds/SoundFX/menu_begin.wav");
    ASSERT_TRUE(wav.pcm16);
    ASSERT_FALSE(wav.samples.empty());
    EXPECT_LE(wav.Seconds(), 0.3);
    float peak = 0.0f, tail = 0.0f;
    const size_t tailStart = wav.samples.size() - std::min<size_t>(wav.samples.size(), wav.sampleRate / 100);
    for (size_t i = 0; i < wav.samples.size(); ++i) {
        peak = std::max(peak, std::fabs(wav.samples[i]));
        if (i >= tailStart)
            tail = std::max(tail, std::fabs(wav.samples[i]));
    }
    EXPECT_GT(peak, 0.1f) << "it is heard";
    EXPECT_LT(tail, 0.05f * peak) << "its last 10 ms are near silence";
}

} // namespace
