/*
 * Checks how CSkeleton reads bone files, links bones into trees and takes a pose. A file gives
 * each bone a name, a local matrix and the indices of its children; loading turns those indices
 * into parent links and refuses any that would break the tree. The tests read the links back
 * through Parents and the resulting placement through GetWorld, which combines a bone's local
 * matrix with those of its ancestors. Poses replace the local matrices after loading.
 */
#include "ByteWriter.h"
#include "scene/Skeleton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using scenetest::ByteWriter;
using scenetest::Translation;

struct BoneSpec {
    std::string name;
    Matrix4 local;
    std::vector<uint32_t> children;
};

// The count is passed separately from the bones so that a test can write a header that promises
// more than the file holds.
ByteWriter SkeletonFile(const std::vector<BoneSpec>& bones, uint32_t count)
{
    ByteWriter file;
    file.U32(count);
    for (const BoneSpec& bone : bones) {
        file.Text(bone.name, 128).Matrix(bone.local).U32(static_cast<uint32_t>(bone.children.size()));
        for (uint32_t child : bone.children)
            file.U32(child);
    }
    return file;
}

ByteWriter SkeletonFile(const std::vector<BoneSpec>& bones)
{
    return SkeletonFile(bones, static_cast<uint32_t>(bones.size()));
}

// The index of each bone's parent, -1 for a root.
std::vector<int> Parents(CSkeleton& skeleton)
{
    std::vector<int> parents;
    for (size_t i = 0; i < skeleton.BoneCount(); ++i) {
        int parent = -1;
        // A parent is recognised by the address of its node, as nodes do not give an index. The
        // value stays -1 when no bone of this skeleton matches.
        for (size_t j = 0; j < skeleton.BoneCount(); ++j)
            if (skeleton.Bone(i).Node().Parent() == &skeleton.Bone(j).Node())
                parent = static_cast<int>(j);
        parents.push_back(parent);
    }
    return parents;
}

TEST(Skeleton, LoadsBonesAndTheirWorldMatrices)
{
    const ByteWriter file = SkeletonFile({{"Root", Translation(1, 0, 0), {1}},
                                          {"Spine", Translation(0, 2, 0), {2}},
                                          {std::string(128, 'N'), Translation(0, 0, 3), {}}});
    CSkeleton skeleton;
    skeleton.LoadFromMemory(file.Bytes());
    ASSERT_EQ(skeleton.BoneCount(), 3u);
    EXPECT_EQ(skeleton.Bone(0).Name(), "Root");
    EXPECT_EQ(skeleton.Bone(2).Name(), std::string(128, 'N')) << "a name filling its field stops at the field";
    EXPECT_EQ(skeleton.Bone(0).ChildIndices(), std::vector<uint32_t>{1});
    EXPECT_EQ(Parents(skeleton), (std::vector<int>{-1, 0, 1}));
    // Checked before GetWorld is called, while the world matrix has still to be worked out. The
    // three shifts along x, y and z then add up to (1, 2, 3).
    EXPECT_TRUE(skeleton.Bone(2).Node().IsDirty());
    const Vec3 world = skeleton.Bone(2).Node().GetWorld().Translation();
    EXPECT_EQ(world, (Vec3{1, 2, 3}));
}

TEST(Skeleton, LinksOnlyWhatMakesATree)
{
    struct Case {
        const char* name;
        std::vector<std::vector<uint32_t>> children; // per bone
        std::vector<int> parents;
    };
    // Links are made in file order and the first claim wins. In the loop of four, bone 0 takes 3,
    // bone 1 takes 0 and bone 2 takes 1; bone 3 then asks for 2, which is already its own
    // ancestor, so that link is refused and 2 stays the root.
    const std::vector<Case> cases = {
        {"a bone named by two parents stays under the first", {{2}, {2}, {}}, {-1, -1, 0}},
        {"child index outside the skeleton", {{7, 1}, {3}, {}}, {-1, 0, -1}},
        {"a bone as its own child", {{0, 1}, {}}, {-1, 0}},
        {"a loop of two", {{1}, {0}}, {-1, 0}},
        {"a loop of three", {{1}, {2}, {0}}, {-1, 0, 1}},
        {"a later root adopting an earlier one", {{}, {0}}, {1, -1}},
        {"trees joined under later roots", {{}, {2}, {0}, {1}}, {2, 3, 1, -1}},
        {"a loop of four closed after the links that join it", {{3}, {0}, {1}, {2}}, {1, 2, -1, 0}},
        {"a deep bone naming its root again and again", {{1}, {2}, {3}, {0, 0, 0}}, {-1, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BoneSpec> bones;
        // The bones share one name, so the links can come from the indices alone.
        for (const auto& children : c.children)
            bones.push_back({"b", Matrix4(), children});
        CSkeleton skeleton;
        skeleton.LoadFromMemory(SkeletonFile(bones).Bytes());
        EXPECT_EQ(Parents(skeleton), c.parents);
        for (size_t i = 0; i < skeleton.BoneCount(); ++i)
            skeleton.Bone(i).Node().GetWorld(); // terminates: no loop was linked
    }
}

TEST(Skeleton, DamagedFilesGiveTheWholeBones)
{
    const ByteWriter good = SkeletonFile({{"A", Matrix4(), {1}}, {"B", Matrix4(), {}}});
    // Bone count, name, matrix, child count and one child: 204 bytes. Adding 100 ends inside the
    // second bone's name, and taking off 2 cuts the first bone's child index in half.
    const size_t firstBone = 4 + 128 + 64 + 4 + 4;
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        size_t bones;
    };
    // A bone counts once it has been read whole, even if its child was cut off. The child count
    // 0x40000000 times 4 bytes is 2 to the power 32, which wraps to 0 in 32 bits, so a size check
    // done in 32 bits would let it through.
    const std::vector<Case> cases = {
        {"empty", {}, 0},
        {"count only", good.Prefix(4), 0},
        {"cut inside the second bone", good.Prefix(firstBone + 100), 1},
        {"cut inside the first bone's children", good.Prefix(firstBone - 2), 0},
        {"count larger than the file holds", SkeletonFile({{"A", Matrix4(), {}}}, 0xFFFFFFFFu).Bytes(), 1},
        {"child count larger than the file holds", ByteWriter().U32(1).Text("A", 128).Matrix(Matrix4()).U32(0x40000000u).Bytes(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSkeleton skeleton;
        skeleton.LoadFromMemory(c.bytes);
        EXPECT_EQ(skeleton.BoneCount(), c.bones);
    }
}

TEST(Skeleton, LoadAppendsAndAMissingFileAddsNothing)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("bardwyn_scene_test-" + std::to_string(::getpid())) / "skeleton.bin";
    scenetest::WriteFile(path, SkeletonFile({{"A", Translation(1, 0, 0), {1}}, {"B", Translation(1, 0, 0), {}}}).Bytes());
    CSkeleton skeleton;
    skeleton.Load(path.string());
    skeleton.Load(path.string());
    skeleton.Load("Assets/no such skeleton.bin");
    ASSERT_EQ(skeleton.BoneCount(), 4u);
    // The second copy's bones sit at 2 and 3, so its child index 1 has to be shifted by 2 to reach
    // bone 3.
    EXPECT_EQ(Parents(skeleton), (std::vector<int>{-1, 0, -1, 2})) << "child indices count within their own file";
    skeleton.Clear();
    EXPECT_EQ(skeleton.BoneCount(), 0u);
    std::filesystem::remove_all(path.parent_path());
}

TEST(Skeleton, SetPoseMarksEveryPosedBoneAndIgnoresMissingMatrices)
{
    CSkeleton skeleton;
    skeleton.LoadFromMemory(SkeletonFile({{"A", Translation(1, 0, 0), {1}}, {"B", Translation(0, 1, 0), {}}}).Bytes());
    // Works out the world matrices before posing, so a pose that failed to mark the child as out
    // of date would return this old value below.
    EXPECT_EQ(skeleton.Bone(1).Node().GetWorld().Translation(), (Vec3{1, 1, 0}));

    // One matrix for two bones: the child keeps its local (0, 1, 0) and follows the root to (5, 1,
    // 0). The longer pose has a third matrix with no bone to go to.
    const std::vector<Matrix4> shortPose = {Translation(5, 0, 0)};
    skeleton.SetPose(shortPose);
    EXPECT_EQ(skeleton.Bone(1).Node().GetWorld().Translation(), (Vec3{5, 1, 0}));

    const std::vector<Matrix4> longPose = {Translation(0, 0, 0), Translation(0, 0, 2), Translation(9, 9, 9)};
    skeleton.SetPose(longPose);
    EXPECT_EQ(skeleton.Bone(1).Node().GetWorld().Translation(), (Vec3{0, 0, 2}));
}

} // namespace
