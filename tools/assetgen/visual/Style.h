#pragma once
// The look shared by every picture of the pack: warm parchment, dark wood, polished gold and
// faceted gems, lit from the top left. Colours are given as functions of position so the
// same material can fill any shape.
#include "common/Image.h"
#include "common/Paint.h"
#include "common/Text.h"

#include <cstdint>
#include <functional>
#include <string>

struct AssetContext;

namespace style {

// The five fret colours, lanes 0..4 (green, red, yellow, blue, orange).
Color LaneColor(int lane);
extern const char* const kLaneNames[5]; // "Green", "Red", ...

Color Parchment(float x, float y, std::uint32_t seed, float scale = 1.0f, int period = 0);
// Wood with its grain along x (or along y when `vertical`); `tint` is the mid colour.
Color Wood(float x, float y, std::uint32_t seed, bool vertical = false, Color tint = Rgb(118, 72, 38));

// Colour ramps over a light value in -1..1 (facing away .. facing the light).
Color GoldRamp(float light);
Color SilverRamp(float light);
Color GemRamp(const Color& base, float light);

// Light on a bevelled surface: the shape's rim slopes over `width` pixels, the inside is
// flat; returns -1..1.
float BevelLight(const Shape& shape, float x, float y, float d, float width);
Shader Gold(const Shape& shape, float bevel);
Shader Silver(const Shape& shape, float bevel);
// A faceted round gem centred at (cx, cy) with radius r: a table in the middle, `facets`
// crown facets around it, and a highlight.
Shader FacetedGem(const Color& base, float cx, float cy, float r, int facets = 8);

// Gold-rimmed dark plate (the HUD and frames are built from it).
void Plate(Image& image, const Shape& shape, float rim, std::uint32_t seed);
// Parchment panel with burnt edges.
void ParchmentPanel(Image& image, const Shape& shape, std::uint32_t seed);

// A lute standing upright, its body centred at (cx, cy); `size` is the body's half height.
void Lute(Image& image, float cx, float cy, float size);

// Title and label text styles.
TextStyle TitleText(float size);
TextStyle LabelText(float size);

// Resamples `drawn` to the texture size and writes it as a Targa (or 24-bit bitmap) file
// under the data folder; `flip` stores it upside down for quads that put t = 0 at the top.
void SaveTarga(const AssetContext& context, const std::string& relativePath, const Image& drawn, int width, int height,
               int bits = 32, bool flip = false);
void SaveBitmap(const AssetContext& context, const std::string& relativePath, const Image& drawn, int width, int height);

} // namespace style
