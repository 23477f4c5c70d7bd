#pragma once
// A node of a transform hierarchy (the bones of a skeleton) with a lazily recomputed world
// matrix. A node does not own its parent or children; whoever owns the nodes frees them.
#include "scene/Matrix4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TransformNode {
public:
    virtual ~TransformNode() = default;

    Matrix4& Local() { return local; }
    const Matrix4& Local() const { return local; }

    TransformNode* Parent() const { return parent; }
    const std::vector<TransformNode*>& Children() const { return children; }
    // Sets child's parent to this node and appends it to the children. The flags are left
    // alone (the skeleton marks its bones before linking them); the caller keeps the
    // hierarchy acyclic.
    void AttachChild(TransformNode* child);

    // Sets the dirty flag and descends to the children; a node already dirty returns at
    // once without descending.
    void MarkDirty();
    bool IsDirty() const { return (flags & kDirty) != 0; }
    // parent's world * local (local for a root), recomputed only while dirty.
    const Matrix4& GetWorld();

private:
    static constexpr uint32_t kDirty = 1u;

    Matrix4 local;
    TransformNode* parent = nullptr;
    std::vector<TransformNode*> children;
    size_t indexInParent = 0; // lets MarkDirty walk the tree without recursion
    Matrix4 world;
    uint32_t flags = 0;
};
