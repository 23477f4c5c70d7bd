#pragma once
// Names shared by the files of CMenuSystem.

#include "platform/Clock.h"

namespace menu {

// A platform clock reading in seconds (the calibration pages time clicks and strums on it).
inline double CounterSeconds(int64_t counter)
{
    return static_cast<double>(counter) / static_cast<double>(platform::PerformanceFrequency());
}
inline double ClockSeconds() { return CounterSeconds(platform::PerformanceCounter()); }

// Slots of CMenuSystem's textures after the 17 page backgrounds.
inline constexpr int kGlowPicture = 17;
inline constexpr int kSelectPicture = 18;
inline constexpr int kBackPicture = 19;
inline constexpr int kContinuePicture = 20;
inline constexpr int kUpDownPicture = 21;
inline constexpr int kEnterPicture = 22;
inline constexpr int kPictureCount = 23;

// Pages with a meaning of their own.
inline constexpr int kMainMenuPage = 3;
inline constexpr int kOptionsPage = 4;
inline constexpr int kDifficultyPage = 7;
inline constexpr int kLoadingPage = 8;
inline constexpr int kWorldMapPage = 9;
inline constexpr int kPlayPage = 10;
inline constexpr int kScoreInfoPage = 12;
inline constexpr int kVictoryPage = 13;
inline constexpr int kLosePage = 14;
inline constexpr int kRetryPage = 15;
inline constexpr int kCreditsPage = 16;

// Seconds an AutoFade page rests before it leaves by itself.
inline constexpr float kAutoAdvanceSeconds = 3.5f;

} // namespace menu
