// Time of one battle-thread re-skin: a fighter-sized mesh (3000 vertices, two influences
// each) over a 24-bone chain, posed afresh before every skin as the battle thread does.
#include "app/Timer.h"
#include "scene/ByteWriter.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/Skeleton.h"

#include <cstdio>
#include <vector>

namespace {

// Builds a skeleton and a mesh as byte images in memory, loads them, then times a loop that turns
// the root bone, sets the pose and skins the mesh. Both skeletons come from the same bytes: one
// stays in the bind pose while the other is posed again each step.
constexpr uint32_t kBones = 24;
constexpr uint32_t kVertices = 3000;

using scenetest::ByteWriter;

std::vector<unsigned char> ChainSkeleton()
{
    ByteWriter file;
    file.U32(kBones);
    for (uint32_t bone = 0; bone < kBones; ++bone) {
        Matrix4 local;
        local.SetTranslation(0, 0.1f, 0);
        local.RotateZ(0.05f);
        // The last bone, 23, writes a child count of 0, so no child index may follow it.
        file.Zeros(128).Matrix(local).U32(bone + 1 < kBones ? 1u : 0u);
        if (bone + 1 < kBones)
            file.U32(bone + 1);
    }
    return file.Bytes();
}

std::vector<unsigned char> FighterMesh()
{
    ByteWriter file;
    file.U32(kVertices).U32(3).Matrix(Matrix4());
    for (uint32_t v = 0; v < kVertices; ++v)
        file.Vec({static_cast<float>(v % 10), static_cast<float>(v % 7), 0.5f});
    for (uint32_t v = 0; v < kVertices; ++v)
        file.Vec({0, 0, 1});
    for (uint32_t v = 0; v < 2 * kVertices; ++v)
        file.F32(0.5f);
    for (uint32_t i = 0; i < 3; ++i)
        file.U32(i);
    // The weights add up to 1, and the modulo keeps the second bone in range: vertex 23 hangs on
    // bones 23 and 0.
    for (uint32_t v = 0; v < kVertices; ++v)
        file.U32(2).U32(v % kBones).F32(0.6f).U32((v + 1) % kBones).F32(0.4f);
    return file.Bytes();
}

} // namespace

int main()
{
    CSkeleton bind, animated;
    bind.LoadFromMemory(ChainSkeleton());
    animated.LoadFromMemory(ChainSkeleton());
    CSceneMesh mesh;
    if (!mesh.LoadFromMemory(FighterMesh())) {
        std::fprintf(stderr, "mesh did not load\n");
        return 1;
    }
    CSceneObject object(&mesh);
    std::vector<Matrix4> pose(kBones);
    for (uint32_t i = 0; i < kBones; ++i)
        pose[i] = bind.Bone(i).Node().Local();

    constexpr int kSteps = 2000;
    CTimer timer;
    timer.Start();
    for (int step = 0; step < kSteps; ++step) {
        // The turn adds up in pose[0], to about 2 radians after 2000 steps.
        pose[0].RotateZ(0.001f);
        animated.SetPose(pose);
        object.Skin(bind, animated);
    }
    const double seconds = timer.GetElapsedSeconds();
    // The time includes the turn and SetPose as well as Skin; 1 s in total prints as 500.0 us.
    std::printf("skinning %u vertices x 2 influences on %u bones: %.1f us per step (%d steps)\n", kVertices, kBones,
                seconds / kSteps * 1e6, kSteps);
    return 0;
}
