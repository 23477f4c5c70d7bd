#pragma once
// Anti-aliased shape filling. A shape is a signed distance in pixels (negative inside) with a
// bounding box; its coverage at a pixel is the distance clamped to one pixel of edge, so
// edges are smooth without supersampling.
#include "common/Image.h"

#include <functional>
#include <vector>

struct Vec2 {
    float x = 0, y = 0;
};

struct Shape {
    std::function<float(float x, float y)> distance;
    float left = 0, top = 0, right = 0, bottom = 0;
};

Shape Circle(float cx, float cy, float radius);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float left, float top, float right, float bottom, float radius);
Shape Polygon(std::vector<Vec2> points); // any simple polygon, either winding
Shape Segment(Vec2 a, Vec2 b, float halfWidth);
Shape Ring(float cx, float cy, float radius, float halfWidth);
Shape Union(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& cut);
Shape Intersect(const Shape& a, const Shape& b);
Shape Grown(const Shape& a, float amount); // negative shrinks
// A star with `points` tips between the two radii, the first tip pointing up.
Shape Star(float cx, float cy, float outer, float inner, int points, float turn = 0.0f);

// Colour of a shape at a pixel; `d` is the signed distance there (for bevels and rims).
using Shader = std::function<Color(float x, float y, float d)>;

void Fill(Image& image, const Shape& shape, const Color& color);
void Fill(Image& image, const Shape& shape, const Shader& shader);
// Blends the shader over every pixel of the picture (d is -1 everywhere).
void FillAll(Image& image, const Shader& shader);

// Dark blurred copy of a shape below it, as cast by light from the top left.
void DropShadow(Image& image, const Shape& shape, float offset, float blur, float opacity);
// Soft light around a shape (added below whatever is drawn next).
void Glow(Image& image, const Shape& shape, float radius, const Color& color);

float SmoothStep(float edge0, float edge1, float x);
