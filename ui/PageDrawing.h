#pragma once
// Drawing of the pages that stand over the options page's parchment (calibration, controls):
// text in the page's ink, the highlight of a chosen line, and plain rectangles, in the 800 by
// 600 layout grid.
#include <string_view>

namespace page_drawing {

// Texturing off, alpha blending on, and the page's title at (x, 140).
void BeginPage(std::string_view title, float x);
void Print(std::string_view text, float x, float y);
void Ink(float alpha = 1.0f);
void Highlight();
void Title(); // the colour of the page title
void FillRect(float left, float top, float right, float bottom);
void OutlineRect(float left, float top, float right, float bottom);

// The pages that stand over the song lists (practice, replays): texturing and depth testing
// off, blending on, a dark panel with gold edges above and below; then the panel's text colour.
void OverlayPanel(float left, float top, float right, float bottom);
// text centred on x = 400 in the current font and colour.
void PrintCentred(std::string_view text, float y);

} // namespace page_drawing
