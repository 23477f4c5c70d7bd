#include "scene/Skeleton.h"

#include "platform/FileSystem.h"
#include "scene/ByteReader.h"

namespace {

// Skeleton files are a few kilobytes; the cap also bounds the link checks below.
constexpr size_t kMaxFileBytes = 4u << 20;
constexpr size_t kNameBytes = 128;
constexpr size_t kSmallestBoneBytes = kNameBytes + sizeof(Matrix4) + 4;

bool IsAncestorOrSelf(const TransformNode* candidate, const TransformNode* node)
{
    for (; node; node = node->Parent())
        if (node == candidate)
            return true;
    return false;
}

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

    const size_t added = bones.size() - first;
    for (size_t p = first; p < bones.size(); ++p) {
        TransformNode& parent = bones[p]->Node();
        for (uint32_t c : bones[p]->ChildIndices()) {
            if (c >= added)
                continue;
            TransformNode& child = bones[first + c]->Node();
            if (child.Parent() || IsAncestorOrSelf(&child, &parent))
                continue;
            parent.AttachChild(&child);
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
