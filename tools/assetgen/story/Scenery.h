#pragma once
// The storybook's scenery: skies, hills, woods, cottages, lights and the paper finish that
// every illustration of the acts and the finale is painted with. Coordinates are pixels of
// the picture, y down; "base" is where a thing stands.
#include "common/Image.h"
#include "common/Paint.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace story {

// The illustrations are painted at the screen's shape and stored as 1024 by 1024 textures.
constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 768;

using GradientStops = std::vector<std::pair<float, Color>>; // (0 top .. 1 bottom, colour)

void Sky(Image& image, const GradientStops& stops);
void Stars(Image& image, std::uint32_t seed, int count, float lowestY);
// A soft halo that brightens what lies below it (drawn additively).
void Light(Image& image, float cx, float cy, float radius, const Color& color, float strength);
void Moon(Image& image, float cx, float cy, float radius);
void Sun(Image& image, float cx, float cy, float radius, int rays);

// Fills everything below a noisy ridge line around baseY.
void Ridge(Image& image, float baseY, float amplitude, float featureWidth, std::uint32_t seed, const Color& color);
// A cone of a mountain or volcano with a flat (crater) top.
void Mountain(Image& image, float cx, float baseY, float halfWidth, float height, float topHalfWidth, const Color& color);
// A band of drifting mist centred on y.
void Mist(Image& image, float y, float thickness, const Color& color, std::uint32_t seed);
void Smoke(Image& image, float x, float baseY, float height, float width, const Color& color, std::uint32_t seed);

void PineTree(Image& image, float x, float baseY, float height, const Color& color);
void OldTree(Image& image, float x, float baseY, float height, const Color& bark, const Color& leaves, std::uint32_t seed,
             bool withFace);
void Cottage(Image& image, float x, float baseY, float width, float height, const Color& wall, const Color& roof,
             const Color& window, std::uint32_t seed);
void Fireflies(Image& image, std::uint32_t seed, int count, float top, float bottom, const Color& color);
// Small bunting flags on a string sagging from a to b.
void Bunting(Image& image, Vec2 a, Vec2 b, float sag, std::uint32_t seed);

// A title card's two lines across the upper part of the picture.
void TitleLines(Image& image, const std::string& small, const std::string& big, float centreY);

// Paper grain, a warm vignette and a thin storybook frame: the last touch of every picture.
void StorybookFinish(Image& image, std::uint32_t seed);

// Recolours every pixel of `layer` to `color`, keeping its coverage, and draws it over `image`.
void DrawSilhouette(Image& image, const Image& layer, const Color& color, float opacity = 1.0f);

} // namespace story
