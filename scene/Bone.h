#pragma once
// One bone of a skeleton: its name, the indices of its children in the skeleton's bone list
// as the file gives them, and the node that holds its parent-relative matrix.
#include "scene/TransformNode.h"

#include <cstdint>
#include <string>
#include <vector>

class CBone {
public:
    CBone(std::string name, const Matrix4& local, std::vector<uint32_t> childIndices);
    CBone(const CBone&) = delete;
    CBone& operator=(const CBone&) = delete;

    const std::string& Name() const { return name; }
    const std::vector<uint32_t>& ChildIndices() const { return childIndices; }
    TransformNode& Node() { return node; }
    const TransformNode& Node() const { return node; }

private:
    std::string name;
    std::vector<uint32_t> childIndices;
    TransformNode node;
};
