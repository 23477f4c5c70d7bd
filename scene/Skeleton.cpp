#include "scene/Skeleton.h"

#include "platform/FileSystem.h"
#include "scene/ByteReader.h"

#include <utility>

namespace {

// Skeleton files are a few kilobytes.
constexpr size_t kMaxFileBytes = 4u << 20;
constexpr size_t kNameBytes = 128;
constexpr size_t kSmallestBoneBytes = kNameBytes + sizeof(Matrix4) + 4;

// The trees of the bones linked so far, as disjoint sets that remember their tree's root. A
// link closes a loop exactly when the child (which has no parent yet, so roots its own tree)
// is the root of the parent's tree; the check takes near-constant time however deep the
// trees of a damaged file are.
class BoneForest {
public:
    explicit BoneForest(size_t count) : set(count), size(count, 1), treeRoot(count)
    {
        for (size_t i = 0; i < count; ++i)
            set[i] = treeRoot[i] = i;
    }

    size_t TreeRoot(size_t bone) { return treeRoot[Find(bone)]; }

    // child, the root of its tree, goes under parent, in another tree.
    void Link(size_t parent, size_t child)
    {
        size_t a = Find(parent), b = Find(child);
        const size_t root = treeRoot[a];
        if (size[a] < size[b])
            std::swap(a, b);
        set[b] = a;
        size[a] += size[b];
        treeRoot[a] = root;
    }

private:
    size_t Find(size_t bone)
    {
        while (set[bone] != bone) {
            set[bone] = set[set[bone]];
            bone = set[bone];
        }
        return bone;
    }

    std::vector<size_t> set, size, treeRoot;
};

} // namespace

void CSkeleton::Load(std::string_view path)
{
    std::vector<unsigned char> file;
    if (platform::ReadWholeFile(path, file, kMaxFileBytes))
        LoadFromMemory(file);
}

void CSkeleton::LoadFromMemory(std::span<const unsigned char> file)
{
    ByteReader reader(file);
    uint32_t count = 0;
    reader.Read(count);
    const size_t first = bones.size();
    for (uint32_t i = 0; i < count && reader.CanHold(1, kSmallestBoneBytes); ++i) {
        std::string name;
        Matrix4 local;
        uint32_t childCount = 0;
        std::vector<uint32_t> children;
        reader.ReadText(name, kNameBytes);
        reader.Read(local);
        reader.Read(childCount);
        if (!reader.ReadArray(children, childCount))
            break;
        bones.push_back(std::make_unique<CBone>(std::move(name), local, std::move(children)));
    }

    // The file's bones link only among themselves.
    const size_t added = bones.size() - first;
    BoneForest forest(added);
    for (size_t p = 0; p < added; ++p) {
        TransformNode& parent = bones[first + p]->Node();
        for (uint32_t c : bones[first + p]->ChildIndices()) {
            if (c >= added)
                continue;
            TransformNode& child = bones[first + c]->Node();
            if (child.Parent() || forest.TreeRoot(p) == c)
                continue;
            parent.AttachChild(&child);
            forest.Link(p, c);
        }
    }
}

void CSkeleton::Clear() { bones.clear(); }

void CSkeleton::SetPose(std::span<const Matrix4> pose)
{
    for (size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
        bones[i]->Node().Local() = pose[i];
        bones[i]->Node().MarkDirty();
    }
}
