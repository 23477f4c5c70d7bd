#pragma once
// Linear blend skinning shared by models and scene meshes, and the checks of triangle lists
// both file layouts need.
#include "scene/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CSkeleton;

// The bones that move one vertex: bone i of the skeletons with weight i (used as stored).
struct VertexInfluence {
    std::vector<uint32_t> bones;
    std::vector<float> weights;
};

// For every vertex k that has an influence record: skinned[k] = sum over its (bone b,
// weight w) of w * (animated b's world * inverse of bind b's world * bind[k]). A vertex
// whose record is empty lands at the origin; vertices without a record keep their skinned
// position. Influences on a bone that either skeleton lacks are skipped.
void SkinVertices(std::span<const Vec3> bindPositions, std::span<const VertexInfluence> influences,
                  CSkeleton& bindSkeleton, CSkeleton& animatedSkeleton, std::span<Vec3> skinned);

// Drops the triangles that name a vertex at or past vertexCount, and a trailing partial one.
void KeepValidTriangles(std::vector<uint32_t>& indices, size_t vertexCount);
