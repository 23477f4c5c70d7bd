#pragma once
// The HUD's fixed layout, in its own coordinates: x from 0 at the left to 80 at the right
// edge (10 pixels a unit), y from 0 at the top to 600 at the bottom (pixels).
#include <string>

namespace hud {

constexpr float kSlideEnd = 30.0f;   // the HUD has slid fully in
constexpr float kSlideRate = 12.0f;  // slide units per second

struct Point {
    float x;
    float y;
};

// The needle picture's corners for a morale at slide position slide, in the order
// (s, t) = (0, 1), (1, 1), (1, 0), (0, 0). Upright at 50, leaning one way above and the
// other way below.
struct NeedleQuad {
    Point corner[4];
};
NeedleQuad NeedleCorners(int morale, float slide);

// The score digits spaced to fall on the places of the SCORE_COMBO picture; the first group
// holds everything above the last five digits.
std::string ScoreLine(int score);

} // namespace hud
