#pragma once
// Where the game's 800 by 600 layout lands in a window of any size. The 3D view fills the
// window; the 2D pictures and text are drawn on the layout's grid, scaled to the window's
// height and centred with bars at the sides (or stretched to the window's width when asked),
// and fonts are rasterised at the scaled height so text stays sharp. Main thread.

constexpr int kLayoutWidth = 800;
constexpr int kLayoutHeight = 600;

// A rectangle of window pixels, from the lower-left corner as glViewport takes it.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = kLayoutWidth;
    int height = kLayoutHeight;
    bool operator==(const PixelRect&) const = default;
};

// The window's drawable size in pixels (800 by 600 until set); sizes below 1 count as 1.
// fillWidth stretches the layout to the whole window instead of keeping 4:3.
void SetScreenSize(int width, int height, bool fillWidth = false);
int ScreenWidth();
int ScreenHeight();

// Where the layout's grid lies for a screen of this size.
PixelRect LayoutRectFor(int width, int height, bool fillWidth);
// ... and for the current screen.
PixelRect LayoutRect();
// Window pixels per layout unit, vertically: the factor by which text is rasterised larger.
float LayoutScale();
