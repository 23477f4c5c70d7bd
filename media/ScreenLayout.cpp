/*
 * Keeps the screen size last set in file-level values and derives the layout's rectangle and scale
 * from them afresh on each call, so a new size takes effect at the next call.
 */
#include "media/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace {
int g_width = kLayoutWidth;
int g_height = kLayoutHeight;
bool g_fillWidth = false;
} // namespace

void SetScreenSize(int width, int height, bool fillWidth)
{
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
    g_fillWidth = fillWidth;
}

int ScreenWidth() { return g_width; }
int ScreenHeight() { return g_height; }

PixelRect LayoutRectFor(int width, int height, bool fillWidth)
{
    if (fillWidth)
        return {0, 0, width, height};
    // The largest 4:3 rectangle that fits, centred: bars at the sides of a wide window, above
    // and below a tall one.
    const double scale = std::min(width / double(kLayoutWidth), height / double(kLayoutHeight));
    const int layoutWidth = std::max(1, static_cast<int>(std::lround(kLayoutWidth * scale)));
    const int layoutHeight = std::max(1, static_cast<int>(std::lround(kLayoutHeight * scale)));
    // A 1920 by 1080 window gives the scale min(2.4, 1.8) = 1.8, so the layout is 1440 by 1080 and
    // starts at x = 240, y = 0.
    return {(width - layoutWidth) / 2, (height - layoutHeight) / 2, layoutWidth, layoutHeight};
}

PixelRect LayoutRect() { return LayoutRectFor(g_width, g_height, g_fillWidth); }

float LayoutScale() { return static_cast<float>(LayoutRect().height) / kLayoutHeight; }
