#pragma once
// A skeleton: bones in file order, linked into a hierarchy. Bone i of two skeletons loaded
// from the same file correspond, as do matrix i of every animation key and bone index i of
// the vertex influences.
//
// File: bone count (u32), then per bone a 128-byte zero-terminated name, the 64-byte local
// matrix, a child count (u32) and that many child indices (u32).
#include "scene/Bone.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

class CSkeleton {
public:
    virtual ~CSkeleton() = default;

    // Appends the file's bones and links them; a file that cannot be opened adds nothing.
    // A damaged file adds the bones that are whole. A child index outside the file's bones,
    // a bone that already has a parent and a link that would close a loop are skipped.
    void Load(std::string_view path);
    void LoadFromMemory(std::span<const unsigned char> file);
    void Clear();

    // Bone i's local matrix <- pose[i], marking it dirty. Bones past the end of the pose
    // keep their matrices.
    void SetPose(std::span<const Matrix4> pose);

    size_t BoneCount() const { return bones.size(); }
    CBone& Bone(size_t index) { return *bones[index]; }

private:
    std::vector<std::unique_ptr<CBone>> bones;
};
