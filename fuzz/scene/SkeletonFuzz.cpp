// Skeleton files: any bytes give whole bones only, an acyclic hierarchy and finite walks.
#include "scene/Skeleton.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSkeleton skeleton;
    skeleton.LoadFromMemory(std::span(data, size));
    for (size_t i = 0; i < skeleton.BoneCount(); ++i)
        skeleton.Bone(i).Node().GetWorld();
    const Matrix4 pose[3];
    skeleton.SetPose(pose);
    if (skeleton.BoneCount() > 0)
        skeleton.Bone(skeleton.BoneCount() - 1).Node().GetWorld();
    return 0;
}
