#pragma once
// Drawing in a figure's own units: u across (towards the way it faces), v up from its feet,
// `units` of v from the feet to the top of its head. Mirroring turns a figure round.
#include "common/Paint.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace story {

class Pen {
public:
    Pen(float x, float baseY, float height, bool mirrored, float units = 100.0f)
        : x_(x), baseY_(baseY), scale_(height / units), mirrored_(mirrored)
    {
    }

    Vec2 P(float u, float v) const { return {x_ + (mirrored_ ? -u : u) * scale_, baseY_ - v * scale_}; }
    float S(float length) const { return length * scale_; }

    Shape Circle(float u, float v, float r) const
    {
        const Vec2 c = P(u, v);
        return ::Circle(c.x, c.y, S(r));
    }
    Shape Ellipse(float u, float v, float ru, float rv) const
    {
        const Vec2 c = P(u, v);
        return ::Ellipse(c.x, c.y, S(ru), S(rv));
    }
    Shape Box(float u0, float v0, float u1, float v1, float radius = 0.0f) const
    {
        const Vec2 a = P(u0, v0), b = P(u1, v1);
        return RoundRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), S(radius));
    }
    Shape Poly(std::initializer_list<Vec2> points) const
    {
        std::vector<Vec2> out;
        for (const Vec2& p : points)
            out.push_back(P(p.x, p.y));
        return Polygon(std::move(out));
    }
    Shape Line(Vec2 a, Vec2 b, float halfWidth) const { return Segment(P(a.x, a.y), P(b.x, b.y), S(halfWidth)); }
    // A limb or tail through the points, its half width running from `from` to `to`.
    Shape Tapered(std::initializer_list<Vec2> points, float from, float to) const
    {
        const std::vector<Vec2> p(points);
        Shape shape = Line(p[0], p[1], from);
        for (size_t i = 1; i + 1 < p.size(); ++i)
            shape = Union(shape, Line(p[i], p[i + 1], from + (to - from) * i / (p.size() - 1)));
        return shape;
    }

private:
    float x_;
    float baseY_;
    float scale_;
    bool mirrored_;
};

} // namespace story
