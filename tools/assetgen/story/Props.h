#pragma once
// Things the story's figures hold and the scenes are dressed with. (x, y) is the centre
// unless said otherwise; angles are in radians, counter-clockwise on screen.
#include "common/Image.h"
#include "story/Figures.h"

namespace story {

// A wooden tankard standing at (x, baseY), foam on top; the handle on the left when asked.
void DrawTankard(Image& image, float x, float baseY, float height, bool handleLeft);
// An eighth note whose head is at (x, y); `size` is the head's width. Glows when `glow` > 0.
void DrawMusicNote(Image& image, float x, float y, float size, const Color& color, float tilt, float glow);
// The bard's lute, its body at (x, y), `length` from the bottom of the body to the pegs.
void DrawLute(Image& image, float x, float y, float length, float angle);
void DrawLantern(Image& image, float x, float hangY, float size);
// A cow singing along (the kettles and the cows of the story sing).
void DrawCow(Image& image, const Placement& at);
void DrawBird(Image& image, float x, float y, float span, const Color& color);

} // namespace story
