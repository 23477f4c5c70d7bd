#pragma once
// The crew's emblems on the credits portraits: one picture for each kind of work that went
// into the game. Each is drawn centred at (cx, cy) and about `size` pixels across.
#include "common/Image.h"

namespace story {

void DrawCog(Image& image, float cx, float cy, float size);
void DrawAnvilAndHammer(Image& image, float cx, float cy, float size);
void DrawPalette(Image& image, float cx, float cy, float size);
void DrawPencil(Image& image, float cx, float cy, float size);
void DrawSoundWave(Image& image, float cx, float cy, float size);
void DrawDrum(Image& image, float cx, float cy, float size);
void DrawQuillAndInk(Image& image, float cx, float cy, float size);
void DrawOpenBook(Image& image, float cx, float cy, float size);
void DrawSpeechScroll(Image& image, float cx, float cy, float size);
void DrawMagnifyingGlass(Image& image, float cx, float cy, float size);
void DrawHeart(Image& image, float cx, float cy, float size);

} // namespace story
