#pragma once
// The pixel height of a font that a page or HUD script asks for. Truncated toward zero; a
// height no screen font has (or not a number) is held to the largest one, so that a broken
// script cannot make the rasteriser allocate without bound.
#include <algorithm>
#include <cmath>

constexpr double kMaxScriptFontHeight = 512.0;

inline int ScriptFontHeight(double height)
{
    if (std::isnan(height))
        return 0;
    return static_cast<int>(std::clamp(height, -kMaxScriptFontHeight, kMaxScriptFontHeight));
}
