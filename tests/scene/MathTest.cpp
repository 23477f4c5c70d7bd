/*
 * Checks the vector and matrix arithmetic and the scene-graph node built on it. The matrix tests
 * go from element layout to the effect on points, then to products, inverses and a comparison with
 * OpenGL's own rotation. The node tests set local matrices, link parents to children and watch the
 * dirty flags that decide when GetWorld recomputes. The glRotate comparison needs a GL context and
 * leaves the model-view matrix as the identity.
 */
#include "scene/Matrix4.h"
#include "scene/TransformNode.h"
#include "support/GLContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr float kHalfPi = 1.5707963f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A tolerance of 0 turns this into an exact comparison, which the zero-axis test uses.
void ExpectNear(const Matrix4& actual, const Matrix4& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

// Holds only a translation and rotations, with no scale, because InvertRigid is checked against it
// and a rigid inverse cannot undo a scale.
Matrix4 RigidSample()
{
    Matrix4 m;
    m.SetTranslation(1.5f, -2.0f, 3.25f);
    m.RotateX(0.3f);
    m.RotateY(-1.1f);
    m.RotateZ(2.0f);
    return m;
}

TEST(Vec3, ArithmeticAndLerp)
{
    const Vec3 a{1, 2, 3}, b{5, -2, 4};
    EXPECT_EQ(a + b, (Vec3{6, 0, 7}));
    EXPECT_EQ(a - b, (Vec3{-4, 4, -1}));
    EXPECT_EQ(a * 2.0f, (Vec3{2, 4, 6}));
    EXPECT_EQ(Lerp(a, b, 0.5f), (Vec3{3, 0, 3.5f}));
    Vec3 sum = a;
    sum += b;
    EXPECT_EQ(sum, a + b);
    EXPECT_EQ(Cross({0, 1, 0}, {0, 0, -1}), (Vec3{-1, 0, 0}));
}

TEST(Matrix4, ElementLayoutIsColumnMajor)
{
    Matrix4 m;
    // Element (row, column) sits at m[column * 4 + row], so the translation fills m[12] to m[14]
    // and At(1, 3) is m[13].
    m.SetTranslation(7, 8, 9);
    EXPECT_EQ(m.m[12], 7);
    EXPECT_EQ(m.At(1, 3), 8);
    m.At(2, 0) = 5;
    EXPECT_EQ(m.m[2], 5);
    m.SetTranslation(1, 2, 3);
    EXPECT_EQ(m.m[2], 5) << "SetTranslation writes only 12, 13, 14";
    EXPECT_EQ(m.m[15], 1);
}

struct PointCase {
    const char* name;
    // Receives an identity matrix and applies the operations under test to it.
    std::function<void(Matrix4&)> build;
    Vec3 point;
    Vec3 expected;
};

TEST(Matrix4, OperationsMovePointsAsExpected)
{
    // Each operation multiplies on the right, so the last call acts on the point first. In the
    // T*S*Rz case (1,0,0) turns to (0,1,0), scales to (0,2,0) and moves to (10,2,0). In the case
    // without division, w comes out as 9 * 1 + 4 = 13 and the result is still (1,1,0).
    const std::vector<PointCase> cases = {
        {"RotateX takes y to z", [](Matrix4& m) { m.RotateX(kHalfPi); }, {0, 1, 0}, {0, 0, 1}},
        {"RotateY takes z to x", [](Matrix4& m) { m.RotateY(kHalfPi); }, {0, 0, 1}, {1, 0, 0}},
        {"RotateZ takes x to y", [](Matrix4& m) { m.RotateZ(kHalfPi); }, {1, 0, 0}, {0, 1, 0}},
        {"RotateXDegrees uses pi/180", [](Matrix4& m) { m.RotateXDegrees(90); }, {0, 1, 0}, {0, 0, 1}},
        {"RotateYDegrees uses pi/180", [](Matrix4& m) { m.RotateYDegrees(-90); }, {0, 0, 1}, {-1, 0, 0}},
        {"Scale per axis", [](Matrix4& m) { m.Scale(2, 3, 4); }, {1, 1, 1}, {2, 3, 4}},
        {"translation applied last: T*S*Rz", [](Matrix4& m) { m.SetTranslation(10, 0, 0); m.Scale(2, 2, 2); m.RotateZ(kHalfPi); },
         {1, 0, 0}, {10, 2, 0}},
        {"Rz applied first: Rx*Rz", [](Matrix4& m) { m.RotateX(kHalfPi); m.RotateZ(kHalfPi); }, {1, 0, 0}, {0, 0, 1}},
        {"no division by w", [](Matrix4& m) { m.At(3, 3) = 4; m.At(3, 0) = 9; m.SetTranslation(0, 1, 0); }, {1, 0, 0}, {1, 1, 0}},
        {"FromAxisAngle normalises its axis", [](Matrix4& m) { m = Matrix4::FromAxisAngle(kHalfPi, 0, 0, 5); }, {1, 0, 0}, {0, 1, 0}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4 m;
        c.build(m);
        ExpectNear(TransformPoint(m, c.point), c.expected);
    }
}

TEST(Matrix4, TheTwoDegreeConversionsDiffer)
{
    Matrix4 exact, data;
    exact.RotateXDegrees(90);
    // With 3.14/180 a right angle becomes 1.57 radians, whose cosine is about 0.0008. That is far
    // above the 1e-6 tolerance, so swapping the two conversions fails here.
    data.RotateX(90 * kDataDegreesToRadians);
    EXPECT_NEAR(TransformPoint(exact, {0, 1, 0}).y, 0.0f, 1e-6f);
    EXPECT_NEAR(TransformPoint(data, {0, 1, 0}).y, std::cos(1.57f), 1e-6f) << "3.14/180 leaves a visible tilt";
}

TEST(Matrix4, MultiplyIsTheMathematicalProductAndMayAlias)
{
    Matrix4 a, b;
    for (int i = 0; i < 16; ++i) {
        // Both matrices hold small whole numbers, 1 to 16 and -2 to 2, so the float products and
        // sums are exact and can be compared with EXPECT_EQ.
        a.m[i] = static_cast<float>(i + 1);
        b.m[i] = static_cast<float>((i * 7) % 5 - 2);
    }
    const Matrix4 product = Multiply(a, b);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.At(r, k) * b.At(k, c);
            EXPECT_EQ(product.At(r, c), sum);
        }
    Matrix4 aliased = a;
    // Both operands and the destination are the same matrix; an element overwritten before its
    // last use would spoil the result.
    aliased = Multiply(aliased, aliased);
    ExpectNear(aliased, Multiply(a, a));
}

TEST(Matrix4, FromAxisAngleWithAZeroAxisIsTheIdentity)
{
    // An axis of length zero cannot be normalised. The result must be exactly the identity for
    // each angle, with no NaN from a division by zero.
    for (float angle : {0.0f, 0.5f, -2.0f, 3.14159f, 100.0f})
        ExpectNear(Matrix4::FromAxisAngle(angle, 0, 0, 0), Matrix4::Identity(), 0.0f);
}

TEST(Matrix4, InvertRigid)
{
    Matrix4 translation;
    translation.SetTranslation(3, -4, 5);
    // For a pure translation the inverse is just the negated offset.
    translation.InvertRigid();
    ExpectNear(translation.Translation(), {-3, 4, -5});

    const Matrix4 m = RigidSample();
    Matrix4 inverse = m;
    inverse.InvertRigid();
    ExpectNear(Multiply(m, inverse), Matrix4::Identity());
    inverse.InvertRigid();
    ExpectNear(inverse, m);

    // The bottom row is reset to 0, 0, 0, 1 rather than inverted, so the 2 and the 7 put here must
    // disappear.
    Matrix4 bottomRow = m;
    bottomRow.At(3, 0) = 2;
    bottomRow.At(3, 3) = 7;
    bottomRow.InvertRigid();
    EXPECT_EQ(bottomRow.At(3, 0), 0);
    EXPECT_EQ(bottomRow.At(3, 3), 1);
}

TEST(Matrix4, FromAxisAngleMatchesGlRotate)
{
    REQUIRE_GL_CONTEXT();
    struct Case {
        float degrees, x, y, z;
    };
    // The axis (0, 2, 0) and the two after it are not of unit length; glRotatef normalises its
    // axis, and FromAxisAngle has to agree.
    for (const Case& c : {Case{30, 1, 0, 0}, Case{-75, 0, 2, 0}, Case{123, 1, 2, 3}, Case{200, -0.3f, 0.1f, 0.9f}}) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(c.degrees, c.x, c.y, c.z);
        Matrix4 gl;
        // OpenGL returns the matrix in column-major order, the same layout as m, so no transpose
        // is needed.
        glGetFloatv(GL_MODELVIEW_MATRIX, gl.m);
        ExpectNear(Matrix4::FromAxisAngle(c.degrees * 3.14159265f / 180, c.x, c.y, c.z), gl);
    }
    glLoadIdentity();
}

Matrix4 Translation(float x, float y, float z)
{
    Matrix4 m;
    m.SetTranslation(x, y, z);
    return m;
}

TEST(TransformNode, WorldFollowsTheParentLazily)
{
    TransformNode root, child;
    root.Local() = Translation(1, 0, 0);
    child.Local() = Translation(0, 2, 0);
    root.AttachChild(&child);
    // Attaching does not mark the child dirty. Marking the root afterwards reaches both nodes, so
    // the first GetWorld combines the two local matrices.
    root.MarkDirty();
    ExpectNear(child.GetWorld().Translation(), {1, 2, 0});
    EXPECT_FALSE(root.IsDirty());

    root.Local() = Translation(5, 0, 0);
    EXPECT_EQ(child.GetWorld().m[12], 1) << "cached until marked dirty";
    root.MarkDirty();
    EXPECT_TRUE(child.IsDirty());
    ExpectNear(child.GetWorld().Translation(), {5, 2, 0});
    EXPECT_FALSE(root.IsDirty()) << "the parent was recomputed first";

    TransformNode grandchild;
    grandchild.Local() = Translation(0, 0, 3);
    child.AttachChild(&grandchild);
    // Only the child's subtree is marked. The root's cached x of 5 is reused, while the new y of 4
    // reaches the grandchild through its recomputed parent.
    child.Local() = Translation(0, 4, 0);
    child.MarkDirty();
    SCOPED_TRACE("clean root, dirty child and grandchild");
    ExpectNear(grandchild.GetWorld().Translation(), {5, 4, 3});
    EXPECT_EQ(grandchild.Parent(), &child);
    EXPECT_EQ(child.Parent(), &root);
}

// MarkDirty stops at a node that is already dirty. The root is marked before anything is attached,
// so the second call ends there and the clean nodes below it stay clean.
TEST(TransformNode, MarkDirtyOnADirtyNodeDoesNotDescend)
{
    TransformNode root, child, grandchild;
    root.MarkDirty();
    root.AttachChild(&child);
    child.AttachChild(&grandchild);
    root.MarkDirty();
    EXPECT_FALSE(child.IsDirty());
    EXPECT_FALSE(grandchild.IsDirty());
}

TEST(TransformNode, MarkDirtyReachesEveryCleanDescendant)
{
    // root -> a -> (b, c), root -> d; b already dirty, so its child e is not visited.
    TransformNode root, a, b, c, d, e;
    root.AttachChild(&a);
    a.AttachChild(&b);
    a.AttachChild(&c);
    root.AttachChild(&d);
    // b is marked while it has no children and e is attached afterwards, which leaves a clean node
    // under a dirty one. That shows whether the walk skips b's subtree yet still goes on to c and
    // d.
    b.MarkDirty();
    b.AttachChild(&e);
    root.MarkDirty();
    for (TransformNode* node : {&root, &a, &b, &c, &d})
        EXPECT_TRUE(node->IsDirty());
    EXPECT_FALSE(e.IsDirty());
}

// Links 100000 nodes in one line, deep enough that one stack frame per level could exhaust the
// stack in MarkDirty or GetWorld.
TEST(TransformNode, ADeepChainNeedsNoRecursion)
{
    constexpr int kDepth = 100000;
    std::vector<std::unique_ptr<TransformNode>> chain;
    for (int i = 0; i < kDepth; ++i) {
        chain.push_back(std::make_unique<TransformNode>());
        chain.back()->Local() = Translation(1, 0, 0);
        // The nodes are linked by raw pointers while the vector owns them. Holding them through
        // unique_ptr keeps their addresses fixed when the vector grows.
        if (i > 0)
            chain[i - 1]->AttachChild(chain.back().get());
    }
    chain.front()->MarkDirty();
    EXPECT_TRUE(chain.back()->IsDirty());
    // Each node adds 1 along x, so the last one ends at 100000, a whole number that a float holds
    // exactly.
    EXPECT_FLOAT_EQ(chain.back()->GetWorld().m[12], static_cast<float>(kDepth));
    EXPECT_FALSE(chain.front()->IsDirty());
}

} // namespace
