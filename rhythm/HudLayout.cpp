/*
 * Computes where the morale needle's corners lie for a morale and slide position, and spaces out
 * the score's digits, without drawing anything itself.
 */
#include "rhythm/HudLayout.h"

#include <cmath>
#include <cstdio>

namespace hud {

NeedleQuad NeedleCorners(int morale, float slide)
{
    // Offsets of the corners at full lean (k = 1), above 50 and below 50.
    struct Lean {
        float a, b, c, d, e, f, g, h;
    };
    constexpr Lean kAbove{9.4f, -26.0f, -0.4f, 86.0f, -8.4f, 56.0f, 2.8f, 74.0f};
    constexpr Lean kBelow{-0.4f, 116.0f, -10.0f, -52.0f, -2.6f, -102.0f, 7.6f, -64.0f};
    constexpr Lean kUpright{};

    // The factor 0.02 brings k to 1 at 50 points from the middle: morale 75 gives m = 25 and k =
    // 0.5, half the kAbove offsets. Morale is not clamped, so beyond 0..100 the lean keeps
    // growing.
    const int m = morale - 50;
    const float k = static_cast<float>(std::abs(m)) * 0.02f;
    const Lean& lean = m > 0 ? kAbove : m < 0 ? kBelow : kUpright;
    const float o = kSlideEnd - slide;
    return {{
        {o + 59.45f + lean.a * k, 377.0f + lean.b * k},
        {o + 76.85f + lean.c * k, 377.0f + lean.d * k},
        {o + 76.85f + lean.e * k, 452.0f + lean.f * k},
        {o + 59.45f + lean.g * k, 452.0f - lean.h * k},
    }};
}

std::string ScoreLine(int score)
{
    char line[96];
    // A score of 1234567 gives the groups 12, 3, 4, 5, 6 and 7.
    std::snprintf(line, sizeof line, "%i    %i     %i     %i     %i    %i", score / 100000, score / 10000 % 10,
                  score / 1000 % 10, score / 100 % 10, score / 10 % 10, score % 10);
    return line;
}

} // namespace hud
