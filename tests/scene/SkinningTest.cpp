/*
 * Checks that scene objects and models blend vertices by their bones in the same way. A vertex is
 * carried from the bind skeleton to the animated one by each of its bones, and the results are
 * added up by weight. Each case goes through both file formats with the same rig and must give the
 * same positions, while a scene mesh's bind positions stay untouched. The rig has to be posed
 * before Skin is called.
 */
#include "SceneFixtures.h"
#include "scene/Model.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/Skeleton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace scenetest;

// Two bones: a root turned about z and placed at (1, 2, 3), and its child one unit along x.
ByteWriter TwoBoneSkeleton()
{
    Matrix4 root = Translation(1, 2, 3);
    // The turn makes the bind matrices more than plain shifts, so matrices multiplied in the wrong
    // order would give wrong positions.
    root.RotateZ(0.7f);
    ByteWriter file;
    file.U32(2);
    file.Text("root", 128).Matrix(root).U32(1).U32(1);
    file.Text("tip", 128).Matrix(Translation(1, 0, 0)).U32(0);
    return file;
}

// Both skeletons are read from the same bytes, so before a pose is set they agree and skinning
// must change nothing.
struct Rig {
    CSkeleton bind, animated;
    Rig()
    {
        bind.LoadFromMemory(TwoBoneSkeleton().Bytes());
        animated.LoadFromMemory(TwoBoneSkeleton().Bytes());
    }
};

const std::vector<Vec3> kPositions = {{0.5f, 0, 0}, {1, 1, 1}, {-2, 0.5f, 4}, {3, 3, 3}};

struct SkinCase {
    const char* name;
    std::vector<Influence> influences;
    Matrix4 rootPose; // the animated root's local matrix relative to its bind matrix
    std::vector<Vec3> expected;
};

std::vector<SkinCase> SkinCases()
{
    // Weights are neither filled up nor scaled to 1: losing bone 2 leaves (1, 1, 1) at half, (0.5,
    // 0.5, 0.5), and a weight of 2 takes (0.5, 0, 0) to (1, 0, 0).
    const Matrix4 shift = Translation(0, 10, 0);
    return {
        {"equal skeletons give the bind positions",
         {{{0, 1.0f}}, {{1, 1.0f}}, {{0, 0.5f}, {1, 0.5f}}, {{1, 1.0f}}}, Matrix4(), kPositions},
        {"a vertex without influences lands at the origin",
         {{{0, 1.0f}}, {}, {{1, 1.0f}}, {}}, Matrix4(), {kPositions[0], {}, kPositions[2], {}}},
        {"bones past the skeleton are skipped",
         {{{7, 1.0f}}, {{0, 0.5f}, {2, 0.5f}}, {{0xFFFFFFFFu, 1.0f}}, {{1, 1.0f}}}, Matrix4(),
         {{}, kPositions[1] * 0.5f, {}, kPositions[3]}},
        {"moving the root moves both bones' vertices",
         {{{0, 1.0f}}, {{1, 1.0f}}, {{0, 0.5f}, {1, 0.5f}}, {}}, shift,
         {kPositions[0] + Vec3{0, 10, 0}, kPositions[1] + Vec3{0, 10, 0}, kPositions[2] + Vec3{0, 10, 0}, {}}},
        {"weights are used as stored", {{{0, 2.0f}}, {}, {}, {}}, Matrix4(), {kPositions[0] * 2.0f, {}, {}, {}}},
    };
}

void Pose(Rig& rig, const Matrix4& rootOffset)
{
    // The offset stands on the left, so it acts after the root's own turn and moves vertices
    // straight along y. The child keeps its bind matrix and moves through its parent. Starting
    // from the bind skeleton keeps poses from adding up.
    const std::vector<Matrix4> pose = {rootOffset * rig.bind.Bone(0).Node().Local(), rig.bind.Bone(1).Node().Local()};
    rig.animated.SetPose(pose);
}

void ExpectPositions(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected)
{
    // Sizes must agree before the loop indexes both; the tolerance covers rounding in the matrix
    // products.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-4f) << "vertex " << i;
    }
}

// Must stay below kPositions, which it copies when the file's globals are set up from top to
// bottom.
const Geometry kGeometry{kPositions, {0, 1, 2, 0, 2, 3}};

TEST(Skinning, SceneObjectsAndModelsBlendTheirBones)
{
    for (const SkinCase& c : SkinCases()) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Pose(rig, c.rootPose);

        CSceneMesh mesh;
        ASSERT_TRUE(mesh.LoadFromMemory(SceneMeshFile(kGeometry, c.influences).Bytes()));
        CSceneObject object(&mesh);
        object.Skin(rig.bind, rig.animated);
        ExpectPositions(mesh.SkinnedPositions(), c.expected);
        EXPECT_EQ(mesh.Positions(), kPositions) << "the bind pose is kept";

        CModel model;
        ASSERT_TRUE(model.LoadFromMemory(ModelFile({{kGeometry, "t.tga", c.influences}}).Bytes()));
        model.Skin(rig.bind, rig.animated);
        ExpectPositions(model.Groups()[0].skinned, c.expected);
    }
}

TEST(Skinning, MeshesWithoutInfluenceRecordsAreLeftAlone)
{
    Rig rig;
    Pose(rig, Translation(5, 5, 5));
    CSceneMesh mesh;
    ByteWriter geometry;
    // Just the arrays, without counts, matrix or influences, so ReadGeometry is told the 4
    // vertices and 6 indices.
    PutGeometryArrays(geometry, kGeometry);
    ByteReader geometryReader(geometry.Bytes());
    ASSERT_TRUE(mesh.ReadGeometry(geometryReader, 4, 6));
    CSceneObject object(&mesh);
    object.Skin(rig.bind, rig.animated);
    EXPECT_EQ(mesh.SkinnedPositions(), kPositions);

    // Unlike the mesh above, this one has influence records, so it is skinned and its vertices
    // fall to the origin.
    CSkeleton empty;
    CSceneMesh skinned;
    ASSERT_TRUE(skinned.LoadFromMemory(SceneMeshFile(kGeometry, RigidOnBone0(4)).Bytes()));
    CSceneObject(&skinned).Skin(empty, empty);
    EXPECT_EQ(skinned.SkinnedPositions(), std::vector<Vec3>(4)) << "no bones: every influence is skipped";
}

} // namespace
