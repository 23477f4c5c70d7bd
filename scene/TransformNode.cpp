#include "scene/TransformNode.h"

// Both walks below avoid recursion: a damaged skeleton file can chain thousands of bones,
// which must not overflow the (battle thread's) stack.

void TransformNode::AttachChild(TransformNode* child)
{
    child->parent = this;
    child->indexInParent = children.size();
    children.push_back(child);
}

void TransformNode::MarkDirty()
{
    if (IsDirty())
        return;
    flags |= kDirty;
    // Depth first over the children that are still clean, in list order.
    TransformNode* node = this;
    size_t next = 0;
    for (;;) {
        if (next < node->children.size()) {
            TransformNode* child = node->children[next];
            if (child->IsDirty()) {
                ++next;
                continue;
            }
            child->flags |= kDirty;
            node = child;
            next = 0;
            continue;
        }
        if (node == this)
            return;
        next = node->indexInParent + 1;
        node = node->parent;
    }
}

const Matrix4& TransformNode::GetWorld()
{
    if (!IsDirty())
        return world;
    // Walk up to the top-most dirty ancestor, turning each parent pointer round to point at
    // the node below; then walk back down, recomputing each world and restoring the pointers.
    TransformNode* below = nullptr;
    TransformNode* node = this;
    while (node->parent && node->parent->IsDirty()) {
        TransformNode* up = node->parent;
        node->parent = below;
        below = node;
        node = up;
    }
    for (;;) {
        node->world = node->parent ? Multiply(node->parent->world, node->local) : node->local;
        node->flags &= ~kDirty;
        if (!below)
            return world;
        TransformNode* next = below->parent;
        below->parent = node;
        node = below;
        below = next;
    }
}
