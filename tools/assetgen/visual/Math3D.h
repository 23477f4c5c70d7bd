/*
 * Supplies the small value types and inline functions with which models are placed and turned.
 * Points are column vectors, so in a product such as Translation(t) * RotationY(a) the right-hand
 * matrix acts first. Each builder starts from the identity that a default M4 holds and overwrites
 * just the elements it needs. TransformPoint and TransformDirection then apply the result, with
 * and without the translation. Angles are in radians.
 */
#pragma once
// Vectors and column-major 4x4 matrices for building models, skeletons, animations and
// camera shots, laid out as the game's files store them (element (r, c) at c * 4 + r).
#include <cmath>

struct V3 {
    float x = 0, y = 0, z = 0;
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 operator-(V3 a) { return {-a.x, -a.y, -a.z}; }
inline float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(V3 a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back as zero instead of dividing by zero, so the result is not guaranteed to
// have unit length.
inline V3 Normalized(V3 a)
{
    const float l = Length(a);
    return l > 0 ? a * (1.0f / l) : V3{0, 0, 0};
}
// t is not clamped: values outside 0 to 1 extrapolate beyond a or b.
inline V3 Lerp(V3 a, V3 b, float t) { return a + (b - a) * t; }

struct M4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }
};

// Builds into a separate matrix, so assigning the result to one of the operands is fine.
inline M4 operator*(const M4& a, const M4& b)
{
    M4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.At(r, k) * b.At(k, c);
            out.At(r, c) = sum;
        }
    return out;
}

inline M4 Translation(V3 t)
{
    M4 out;
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    return out;
}

// A positive angle turns +y towards +z.
inline M4 RotationX(float angle)
{
    M4 out;
    const float c = std::cos(angle), s = std::sin(angle);
    out.At(1, 1) = c; out.At(2, 1) = s; out.At(1, 2) = -s; out.At(2, 2) = c;
    return out;
}

// A positive angle turns +z towards +x, so a quarter turn takes (0, 0, 1) to (1, 0, 0).
inline M4 RotationY(float angle)
{
    M4 out;
    const float c = std::cos(angle), s = std::sin(angle);
    out.At(0, 0) = c; out.At(2, 0) = -s; out.At(0, 2) = s; out.At(2, 2) = c;
    return out;
}

// A positive angle turns +x towards +y.
inline M4 RotationZ(float angle)
{
    M4 out;
    const float c = std::cos(angle), s = std::sin(angle);
    out.At(0, 0) = c; out.At(1, 0) = s; out.At(0, 1) = -s; out.At(1, 1) = c;
    return out;
}

inline M4 Scaling(V3 s)
{
    M4 out;
    out.At(0, 0) = s.x;
    out.At(1, 1) = s.y;
    out.At(2, 2) = s.z;
    return out;
}

// Treats p as having w = 1 and ignores the bottom row, so there is no perspective divide.
inline V3 TransformPoint(const M4& a, V3 p)
{
    return {a.At(0, 0) * p.x + a.At(0, 1) * p.y + a.At(0, 2) * p.z + a.At(0, 3),
            a.At(1, 0) * p.x + a.At(1, 1) * p.y + a.At(1, 2) * p.z + a.At(1, 3),
            a.At(2, 0) * p.x + a.At(2, 1) * p.y + a.At(2, 2) * p.z + a.At(2, 3)};
}

// Leaves out the fourth column, so moving a model does not change its directions. Scaling still
// changes their length.
inline V3 TransformDirection(const M4& a, V3 d)
{
    return {a.At(0, 0) * d.x + a.At(0, 1) * d.y + a.At(0, 2) * d.z, a.At(1, 0) * d.x + a.At(1, 1) * d.y + a.At(1, 2) * d.z,
            a.At(2, 0) * d.x + a.At(2, 1) * d.y + a.At(2, 2) * d.z};
}

// Inverse of a rotation-plus-translation matrix.
inline M4 InverseRigid(const M4& a)
{
    // The transpose undoes a pure rotation; with any scaling in the matrix the result would not be
    // the inverse.
    M4 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.At(r, c) = a.At(c, r);
    const V3 t{a.m[12], a.m[13], a.m[14]};
    // The inverse translation is the old one turned back and negated. It needs the transposed
    // rotation already in out, whose own translation does not matter to TransformDirection.
    const V3 back = TransformDirection(out, t);
    out.m[12] = -back.x;
    out.m[13] = -back.y;
    out.m[14] = -back.z;
    return out;
}

// Rotation by `angle` radians about a unit axis.
inline M4 AxisAngle(V3 axis, float angle)
{
    // An axis of any non-zero length works. A zero axis stays zero and leaves cos(angle) times the
    // identity in the upper 3x3, which is not a rotation.
    axis = Normalized(axis);
    const float c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    M4 out;
    out.At(0, 0) = axis.x * axis.x * k + c;
    out.At(0, 1) = axis.x * axis.y * k - axis.z * s;
    out.At(0, 2) = axis.x * axis.z * k + axis.y * s;
    out.At(1, 0) = axis.x * axis.y * k + axis.z * s;
    out.At(1, 1) = axis.y * axis.y * k + c;
    out.At(1, 2) = axis.y * axis.z * k - axis.x * s;
    out.At(2, 0) = axis.x * axis.z * k - axis.y * s;
    out.At(2, 1) = axis.y * axis.z * k + axis.x * s;
    out.At(2, 2) = axis.z * axis.z * k + c;
    return out;
}

inline constexpr float kDegrees = 3.14159265f / 180.0f;
