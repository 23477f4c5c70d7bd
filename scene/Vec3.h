/*
 * Small value type with component-wise arithmetic, interpolation and the cross product; the
 * operators return new values, and only += changes its operand.
 */
#pragma once
// Three floats x, y, z; files store vertices and normals in exactly this 12-byte form.

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3& operator+=(const Vec3& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
};

static_assert(sizeof(Vec3) == 12, "Vec3 is read from files as three packed floats");

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(const Vec3& a, float s) { return {s * a.x, s * a.y, s * a.z}; }
// Exact comparison without a tolerance; a NaN component makes a vector unequal even to itself.
inline bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// a + (b - a) * t
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
// t is not clamped: Lerp(2, 4, 1.5) gives 5.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

inline Vec3 Cross(const Vec3& a, const Vec3& b)
{
    // Order matters: x cross y is +z, y cross x is -z.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
