/*
 * Builds a skeleton bone by bone, poses it and writes both the skeleton and its clips. Bones are
 * known by index and a parent precedes its children, which lets the walks towards the root end. A
 * posture holds angles per bone; LocalIn turns them into local matrices, which WriteClip stores as
 * keys and PostureWorld chains into model space.
 */
#include "visual/Rig.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

int Rig::Add(const std::string& name, int parent, V3 offset)
{
    // A negative parent marks a root. With two bones added, parents 0 and 1 are accepted and 2
    // throws, so a bone can't be its own ancestor.
    if (parent >= Count())
        throw std::runtime_error("bone parent must come first: " + name);
    bones_.push_back({name, parent, offset});
    return Count() - 1;
}

V3 Rig::Joint(int bone) const
{
    V3 position;
    for (int b = bone; b >= 0; b = bones_[b].parent)
        position = position + bones_[b].offset;
    return position;
}

void Rig::WriteSkeletonFile(const std::filesystem::path& path) const
{
    std::vector<SkeletonFileBone> file;
    for (const RigBone& bone : bones_)
        file.push_back({bone.name, Translation(bone.offset), {}});
    for (int i = 0; i < Count(); ++i)
        if (bones_[i].parent >= 0)
            file[bones_[i].parent].children.push_back(i);
    WriteSkeleton(path, file);
}

namespace {
M4 Euler(V3 angles)
{
    return RotationY(angles.y * kDegrees) * RotationX(angles.x * kDegrees) * RotationZ(angles.z * kDegrees);
}
} // namespace

Posture& Posture::Set(int bone, float pitch, float yaw, float roll)
{
    angles[bone] = {pitch, yaw, roll};
    return *this;
}

Posture& Posture::Add(int bone, float pitch, float yaw, float roll)
{
    angles[bone] = angles[bone] + V3{pitch, yaw, roll};
    return *this;
}

Posture& Posture::Shift(V3 by)
{
    shift = shift + by;
    return *this;
}

namespace {
// Smoothly rises from 0 to 1 between phases a and b.
float Ease(float phase, float a, float b)
{
    // For keys at 0.35 and 0.55, phase 0.40 gives t = 0.25 and an eased value of about 0.156.
    const float t = std::clamp((phase - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
} // namespace

Posture Between(const Posture& a, const Posture& b, float t)
{
    Posture out = a;
    for (size_t i = 0; i < out.angles.size(); ++i)
        out.angles[i] = Lerp(a.angles[i], b.angles[i], t);
    out.shift = Lerp(a.shift, b.shift, t);
    return out;
}

Posture Through(const std::vector<std::pair<float, Posture>>& keys, float phase)
{
    // Needs at least one key, in ascending phase order; phases outside the keys hold the nearest
    // end posture.
    if (phase <= keys.front().first)
        return keys.front().second;
    // The phase is already past the previous key here, so the span given to Ease is above zero
    // even if two keys share a phase.
    for (size_t i = 1; i < keys.size(); ++i)
        if (phase <= keys[i].first)
            return Between(keys[i - 1].second, keys[i].second, Ease(phase, keys[i - 1].first, keys[i].first));
    return keys.back().second;
}

namespace {
M4 LocalIn(const Rig& rig, const Posture& posture, int bone)
{
    const RigBone& b = rig.Bones()[bone];
    // Only a root takes the shift; its descendants inherit it through the matrix chain.
    const V3 offset = b.parent < 0 ? b.offset + posture.shift : b.offset;
    return Translation(offset) * Euler(posture.angles[bone]);
}
} // namespace

M4 PostureWorld(const Rig& rig, const Posture& posture, int bone)
{
    const int parent = rig.Bones()[bone].parent;
    return parent < 0 ? LocalIn(rig, posture, bone) : PostureWorld(rig, posture, parent) * LocalIn(rig, posture, bone);
}

M4 PostureToBind(const Rig& rig, const Posture& posture, int bone)
{
    // Undoes the posed bone matrix, then moves to the bind joint. Skinning applies the opposite
    // pair, so the two cancel in this posture.
    return Translation(rig.Joint(bone)) * InverseRigid(PostureWorld(rig, posture, bone));
}

void WriteClip(const std::filesystem::path& path, const Rig& rig, const std::function<Posture(float phase)>& posture,
               float seconds, float speed, bool loop)
{
    // At least two keys, because the unlooped phase divides by count - 1. A 0.6 s clip gets 24.
    const int count = std::max(2, static_cast<int>(std::lround(seconds * 40.0f)));
    const float step = seconds * speed / count;
    std::vector<ClipKey> keys;
    for (int i = 0; i < count; ++i) {
        // With 24 keys a loop ends at phase 23/24, while a single run ends at exactly 1.
        const float phase = loop ? static_cast<float>(i) / count : static_cast<float>(i) / (count - 1);
        const Posture p = posture(phase);
        ClipKey key{i * step, {}};
        for (int b = 0; b < rig.Count(); ++b) {
            key.locals.push_back(LocalIn(rig, p, b));
        }
        keys.push_back(std::move(key));
    }
    // The length reaches one step beyond the last key, giving that key its own time on screen.
    WriteAnimation(path, count * step, keys);
}

std::vector<Influence> JointBlend(V3 position, int parent, int child, V3 joint, V3 axis, float width)
{
    const float along = Dot(position - joint, Normalized(axis));
    // Needs a width above zero. With width 0.1, a vertex 0.05 past the joint gets t = 0.75 and a
    // child share of about 0.84.
    const float t = std::clamp((along + width) / (2 * width), 0.0f, 1.0f);
    const float share = t * t * (3 - 2 * t);
    // Negligible shares collapse to one bone at full weight, so the weights still add up to 1.
    if (share <= 0.001f)
        return {{parent, 1.0f}};
    if (share >= 0.999f)
        return {{child, 1.0f}};
    return {{parent, 1.0f - share}, {child, share}};
}
