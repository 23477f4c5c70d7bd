#pragma once
// A picture drawn upright on the top-down pixel grid: the texture's first row (pictures load
// bottom row first) lands at the bottom edge.

// One textured quad from (left, top) to (right, bottom) with the bound texture and the
// current colour and texture environment.
void DrawPictureQuad(float left, float top, float right, float bottom);
