#pragma once
// A 4x4 float matrix stored column-major, exactly as glMultMatrixf takes it: element
// (row r, column c) is m[c * 4 + r], the translation sits at 12, 13, 14. Files store
// matrices as these 64 bytes. All rotations and scales post-multiply (M <- M * R), so
// Scale, RotateX, RotateY, RotateZ on a translation give T * S * Rx * Ry * Rz.
#include "scene/Vec3.h"

// Level and battle data give angles in degrees and are converted with 3.14 / 180, which is
// not the pi / 180 of RotateXDegrees; the two must not be mixed.
inline constexpr float kDataDegreesToRadians = 0.017444445f;

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    // Rotation by angle radians about the axis (x, y, z), normalised first; the matrix
    // glRotatef builds. An axis of zero length gives the identity.
    static Matrix4 FromAxisAngle(float angle, float x, float y, float z);

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }
    const float* Data() const { return m; }

    void SetIdentity() { *this = Identity(); }
    void RotateX(float radians);
    void RotateY(float radians);
    void RotateZ(float radians);
    // Degrees converted with pi / 180 in double precision.
    void RotateXDegrees(float degrees);
    void RotateYDegrees(float degrees);
    void Scale(float sx, float sy, float sz);
    // Writes the translation only; the rest of the matrix is kept.
    void SetTranslation(float x, float y, float z);
    Vec3 Translation() const { return {m[12], m[13], m[14]}; }
    // For M = [R t; 0 1] with R a rotation: M <- [R^T  -R^T t; 0 1].
    void InvertRigid();
};

static_assert(sizeof(Matrix4) == 64, "Matrix4 is read from files as 16 packed floats");

// The product a * b; either operand may also be the destination of the result.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
inline Matrix4 operator*(const Matrix4& a, const Matrix4& b) { return Multiply(a, b); }

// m applied to the point p, translation included, no division by w.
Vec3 TransformPoint(const Matrix4& m, const Vec3& p);
// m applied to the direction v: rotation and scale only.
Vec3 TransformDirection(const Matrix4& m, const Vec3& v);
