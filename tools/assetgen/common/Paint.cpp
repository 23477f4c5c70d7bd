/*
 * Builds shapes as functions returning a signed distance, each with a bounding box, and turns
 * those distances into blended pixels. The combining functions capture copies of their operands,
 * so a composed shape does not depend on the lifetime of its parts. Fill visits the pixels around
 * the box, measures the distance at each centre and hands the coverage to Image::Blend. Shadows
 * and glows put the same coverage into a layer of their own, blur it and draw it. Later calls
 * cover earlier ones, so a shadow or glow has to be drawn before its shape.
 */
#include "common/Paint.h"

#include <algorithm>
#include <cmath>
#include <limits>

float SmoothStep(float edge0, float edge1, float x)
{
    // The two edges must differ. With edge0 above edge1 the ramp runs downwards: edges 1 and 0
    // turn x = 0.25 into t = 0.75.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Shape Circle(float cx, float cy, float radius)
{
    return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, cx - radius, cy - radius, cx + radius,
            cy + radius};
}

Shape Ellipse(float cx, float cy, float rx, float ry)
{
    const float scale = std::min(rx, ry);
    // An approximation: the distance is measured on a unit circle and scaled by the smaller
    // radius. It is exact along the short axis and too small along the long one: with radii 10 and
    // 5, a point 2 pixels past the long end gets 1.
    return {[=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0f) * scale; }, cx - rx, cy - ry,
            cx + rx, cy + ry};
}

Shape RoundRect(float left, float top, float right, float bottom, float radius)
{
    const float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
    // Half the size of the inner box whose corners are the centres of the rounded corners: a width
    // of 20 with radius 4 gives hx = 6. The radius should not exceed half the shorter side.
    const float hx = (right - left) * 0.5f - radius, hy = (bottom - top) * 0.5f - radius;
    return {[=](float x, float y) {
                const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
                // Distance from the inner box, 0 for points within it. The min term below supplies
                // the negative depth there, so one of the two terms is always 0.
                const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                return outside + std::min(std::max(qx, qy), 0.0f) - radius;
            },
            left, top, right, bottom};
}

Shape Polygon(std::vector<Vec2> points)
{
    // The limits start reversed so that the first point replaces all four. The box has to be
    // worked out before the points are moved into the closure.
    float left = std::numeric_limits<float>::max(), top = left, right = -left, bottom = -left;
    for (const Vec2& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {[points = std::move(points)](float x, float y) {
                float best = std::numeric_limits<float>::max();
                bool inside = false;
                const size_t n = points.size();
                for (size_t i = 0, j = n - 1; i < n; j = i++) {
                    const Vec2& a = points[j];
                    const Vec2& b = points[i];
                    const float ex = b.x - a.x, ey = b.y - a.y;
                    const float wx = x - a.x, wy = y - a.y;
                    const float len2 = ex * ex + ey * ey;
                    // Position of the nearest point along the edge, clamped to its ends. A
                    // repeated point makes an edge of zero length, for which t = 0 measures to the
                    // point itself.
                    const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
                    best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
                    // Counts the edges crossed by a ray to the right; an odd count means inside,
                    // whatever the winding. Testing > at both ends counts a shared corner once and
                    // skips horizontal edges, so ey is not 0 in the division.
                    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey)
                        inside = !inside;
                }
                return inside ? -best : best;
            },
            left, top, right, bottom};
}

Shape Segment(Vec2 a, Vec2 b, float halfWidth)
{
    return {[=](float x, float y) {
                const float ex = b.x - a.x, ey = b.y - a.y;
                const float wx = x - a.x, wy = y - a.y;
                const float len2 = ex * ex + ey * ey;
                const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
                return std::hypot(wx - ex * t, wy - ey * t) - halfWidth;
            },
            std::min(a.x, b.x) - halfWidth, std::min(a.y, b.y) - halfWidth, std::max(a.x, b.x) + halfWidth,
            std::max(a.y, b.y) + halfWidth};
}

Shape Ring(float cx, float cy, float radius, float halfWidth)
{
    const float outer = radius + halfWidth;
    return {[=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - radius) - halfWidth; }, cx - outer,
            cy - outer, cx + outer, cy + outer};
}

Shape Union(const Shape& a, const Shape& b)
{
    return {[a, b](float x, float y) { return std::min(a.distance(x, y), b.distance(x, y)); }, std::min(a.left, b.left),
            std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Shape Subtract(const Shape& a, const Shape& cut)
{
    // Negating the distance swaps the inside and outside of the cut. A point 5 deep in a and 2
    // deep in cut gives max(-5, 2) = 2, so it is outside. Cutting cannot enlarge a shape, so the
    // box of a still bounds it.
    return {[a, cut](float x, float y) { return std::max(a.distance(x, y), -cut.distance(x, y)); }, a.left, a.top, a.right,
            a.bottom};
}

Shape Intersect(const Shape& a, const Shape& b)
{
    return {[a, b](float x, float y) { return std::max(a.distance(x, y), b.distance(x, y)); }, std::max(a.left, b.left),
            std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

Shape Grown(const Shape& a, float amount)
{
    return {[a, amount](float x, float y) { return a.distance(x, y) - amount; }, a.left - amount, a.top - amount,
            a.right + amount, a.bottom + amount};
}

Shape Star(float cx, float cy, float outer, float inner, int points, float turn)
{
    std::vector<Vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between the two radii, half a tip apart: five points give ten corners
        // at 36 degree steps. The cosine is subtracted because y grows downwards, which puts
        // corner 0 at the top.
        const float angle = turn + static_cast<float>(M_PI) * i / points;
        const float r = (i % 2 == 0) ? outer : inner;
        corners.push_back({cx + r * std::sin(angle), cy - r * std::cos(angle)});
    }
    return Polygon(std::move(corners));
}

void Fill(Image& image, const Shape& shape, const Color& color)
{
    Fill(image, shape, [&color](float, float, float) { return color; });
}

void Fill(Image& image, const Shape& shape, const Shader& shader)
{
    // One extra pixel on each side leaves room for the soft edge, which reaches half a pixel
    // beyond the outline. The limits also keep the loops inside the picture.
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.left)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.top)) - 1);
    const int x1 = std::min(image.Width() - 1, static_cast<int>(std::ceil(shape.right)) + 1);
    const int y1 = std::min(image.Height() - 1, static_cast<int>(std::ceil(shape.bottom)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = shape.distance(px, py);
            // A centre on the outline is half covered, one at least 0.5 inside is full and one at
            // least 0.5 outside gets nothing.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0.0f)
                image.Blend(x, y, shader(px, py, d), coverage);
        }
    }
}

void FillAll(Image& image, const Shader& shader)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.Blend(x, y, shader(x + 0.5f, y + 0.5f, -1.0f));
}

namespace {
// Renders a shape's coverage into a padded layer, blurs it and composites it tinted.
void SoftCopy(Image& image, const Shape& shape, float dx, float dy, float blur, const Color& color)
{
    // Room on every side for the blur to spread and for an offset in either direction: blur 4 with
    // offsets of 3 gives 8 + 6 + 2 = 16 pixels.
    const int pad = static_cast<int>(std::ceil(blur * 2 + std::abs(dx) + std::abs(dy))) + 2;
    const int left = static_cast<int>(std::floor(shape.left)) - pad;
    const int top = static_cast<int>(std::floor(shape.top)) - pad;
    const int w = static_cast<int>(std::ceil(shape.right - shape.left)) + 2 * pad;
    const int h = static_cast<int>(std::ceil(shape.bottom - shape.top)) + 2 * pad;
    // The whole layer gets the tint here because the loop below writes only alpha.
    Image layer(w, h, {color.r, color.g, color.b, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Converts the layer pixel to picture coordinates; subtracting the offset moves the
            // shape by plus that offset.
            const float d = shape.distance(left + x + 0.5f - dx, top + y + 0.5f - dy);
            layer.At(x, y).a = std::clamp(0.5f - d, 0.0f, 1.0f) * color.a;
        }
    // A very small blur is skipped, since Blurred has a minimum width and would soften the shape
    // more than asked.
    image.Draw(blur > 0.5f ? Blurred(layer, blur) : layer, left, top);
}
} // namespace

void DropShadow(Image& image, const Shape& shape, float offset, float blur, float opacity)
{
    SoftCopy(image, shape, offset, offset, blur, {0.08f, 0.04f, 0.02f, opacity});
}

void Glow(Image& image, const Shape& shape, float radius, const Color& color)
{
    // The shape is grown first so that more of the light falls outside its edge: radius 10 adds 3
    // pixels.
    SoftCopy(image, Grown(shape, radius * 0.3f), 0, 0, radius, color);
}
