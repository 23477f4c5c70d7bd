/*
 * Builds a bone, marking its node dirty once the matrix is written.
 */
#include "scene/Bone.h"

#include <utility>

CBone::CBone(std::string name, const Matrix4& local, std::vector<uint32_t> childIndices)
    : name(std::move(name)), childIndices(std::move(childIndices))
{
    node.Local() = local;
    node.MarkDirty();
}
