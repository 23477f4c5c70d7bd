/*
 * Moves mesh vertices with the bones of a skeleton and cleans triangle lists. Skinning first
 * builds one matrix per bone, then blends each vertex from the bones its record names; the
 * triangle filter is independent of it and works in place.
 */
#include "scene/Skinning.h"

#include "scene/Skeleton.h"

#include <algorithm>

void SkinVertices(std::span<const Vec3> bindPositions, std::span<const VertexInfluence> influences,
                  CSkeleton& bindSkeleton, CSkeleton& animatedSkeleton, std::span<Vec3> skinned)
{
    const size_t bones = std::min(bindSkeleton.BoneCount(), animatedSkeleton.BoneCount());
    // Each bone's animated world times its inverse bind world, once per call rather than per
    // vertex: the rigid inversion was most of the battle thread's work.
    thread_local std::vector<Matrix4> boneMatrices;
    // The buffer is kept per thread, so later calls reuse its memory; every entry below bones is
    // rewritten before use.
    boneMatrices.resize(bones);
    for (size_t b = 0; b < bones; ++b) {
        // A copy, because InvertRigid changes the matrix it is called on.
        Matrix4 bindInverse = bindSkeleton.Bone(b).Node().GetWorld();
        bindInverse.InvertRigid();
        boneMatrices[b] = animatedSkeleton.Bone(b).Node().GetWorld() * bindInverse;
    }
    const size_t vertices = std::min({bindPositions.size(), influences.size(), skinned.size()});
    for (size_t k = 0; k < vertices; ++k) {
        const VertexInfluence& influence = influences[k];
        Vec3 sum;
        for (size_t i = 0; i < influence.bones.size() && i < influence.weights.size(); ++i) {
            const uint32_t b = influence.bones[i];
            if (b < bones)
                sum += TransformPoint(boneMatrices[b], bindPositions[k]) * influence.weights[i];
        }
        skinned[k] = sum;
    }
}

void KeepValidTriangles(std::vector<uint32_t>& indices, size_t vertexCount)
{
    size_t kept = 0;
    for (size_t t = 0; t + 3 <= indices.size(); t += 3) {
        if (indices[t] >= vertexCount || indices[t + 1] >= vertexCount || indices[t + 2] >= vertexCount)
            continue;
        // kept never passes t, so no unread triangle is overwritten.
        std::copy_n(indices.begin() + t, 3, indices.begin() + kept);
        kept += 3;
    }
    indices.resize(kept);
}
