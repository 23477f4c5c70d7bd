/*
 * Builds and combines column-major matrices for column vectors. The axis rotations go through
 * PlaneRotation and Multiply and act in the matrix's own local frame, so the order of calls
 * matters. Points and directions share one 3x3 product, and only points add the translation.
 */
#include "scene/Matrix4.h"

#include <cmath>

namespace {
constexpr double kPiOver180 = 0.017453292519943295;

// The rotation about one axis: the 2x2 block of rows and columns a and b.
Matrix4 PlaneRotation(int a, int b, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Matrix4 r;
    r.At(a, a) = c;
    r.At(b, a) = s;
    r.At(a, b) = -s;
    r.At(b, b) = c;
    return r;
}
} // namespace

Matrix4 Matrix4::FromAxisAngle(float angle, float x, float y, float z)
{
    Matrix4 r;
    const float length = std::sqrt(x * x + y * y + z * z);
    // Written as a negated test so that a NaN length also gives the identity.
    if (!(length > 0.0f))
        return r;
    x /= length;
    y /= length;
    z /= length;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float C = 1.0f - c;
    r.At(0, 0) = x * x * C + c;
    r.At(0, 1) = x * y * C - z * s;
    r.At(0, 2) = x * z * C + y * s;
    r.At(1, 0) = x * y * C + z * s;
    r.At(1, 1) = y * y * C + c;
    r.At(1, 2) = y * z * C - x * s;
    r.At(2, 0) = x * z * C - y * s;
    r.At(2, 1) = y * z * C + x * s;
    r.At(2, 2) = z * z * C + c;
    return r;
}

// Rx: [1][1] = cos, [2][1] = sin, [1][2] = -sin.
void Matrix4::RotateX(float radians) { *this = *this * PlaneRotation(1, 2, radians); }
// Ry: [0][0] = cos, [2][0] = -sin, [0][2] = sin.
void Matrix4::RotateY(float radians) { *this = *this * PlaneRotation(2, 0, radians); }
// Rz: [0][0] = cos, [1][0] = sin, [0][1] = -sin.
void Matrix4::RotateZ(float radians) { *this = *this * PlaneRotation(0, 1, radians); }

void Matrix4::RotateXDegrees(float degrees) { RotateX(static_cast<float>(degrees * kPiOver180)); }
void Matrix4::RotateYDegrees(float degrees) { RotateY(static_cast<float>(degrees * kPiOver180)); }

void Matrix4::Scale(float sx, float sy, float sz)
{
    // Scaling whole columns equals multiplying by a diagonal matrix on the right; column 3 is left
    // alone, so the translation keeps its size.
    for (int row = 0; row < 4; ++row) {
        At(row, 0) *= sx;
        At(row, 1) *= sy;
        At(row, 2) *= sz;
    }
}

void Matrix4::SetTranslation(float x, float y, float z)
{
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

// Holds only for a rotation plus translation: the transpose undoes a rotation but not a scale.
// With no rotation, a translation of (1, 2, 3) becomes (-1, -2, -3).
void Matrix4::InvertRigid()
{
    Matrix4 inverse;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            inverse.At(r, c) = At(c, r);
    for (int r = 0; r < 3; ++r)
        inverse.At(r, 3) = -(inverse.At(r, 0) * m[12] + inverse.At(r, 1) * m[13] + inverse.At(r, 2) * m[14]);
    *this = inverse;
}

Matrix4 Multiply(const Matrix4& a, const Matrix4& b)
{
    // Summed into a local matrix, so the operands stay intact until the whole product is done.
    Matrix4 product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.At(r, k) * b.At(k, c);
            product.At(r, c) = sum;
        }
    return product;
}

Vec3 TransformPoint(const Matrix4& m, const Vec3& p)
{
    return TransformDirection(m, p) + m.Translation();
}

Vec3 TransformDirection(const Matrix4& m, const Vec3& v)
{
    return {m.At(0, 0) * v.x + m.At(0, 1) * v.y + m.At(0, 2) * v.z,
            m.At(1, 0) * v.x + m.At(1, 1) * v.y + m.At(1, 2) * v.z,
            m.At(2, 0) * v.x + m.At(2, 1) * v.y + m.At(2, 2) * v.z};
}
