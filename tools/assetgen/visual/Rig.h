#pragma once
// A skeleton as its joints (bind pose: every bone's local matrix a pure translation) and the
// clips that move it. A posture gives each bone a rotation about its joint, plus a movement
// of the root; clips are written as one key per 1/40 s of playing time, so they look smooth
// without interpolation between keys.
#include "visual/Math3D.h"
#include "visual/Mesh.h"
#include "visual/MeshFiles.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct RigBone {
    std::string name;
    int parent;
    V3 offset; // joint position relative to the parent's joint (or the origin for a root)
};

class Rig {
public:
    int Add(const std::string& name, int parent, V3 offset);
    int Count() const { return static_cast<int>(bones_.size()); }
    V3 Joint(int bone) const;                // bind-pose position in model space
    void WriteSkeletonFile(const std::filesystem::path& path) const;

    const std::vector<RigBone>& Bones() const { return bones_; }

private:
    std::vector<RigBone> bones_;
};

// A pose as angles: each bone's pitch (about x), yaw (about y) and roll (about z) in
// degrees about its joint, applied roll first, then pitch, then yaw; and a shift of the root.
struct Posture {
    std::vector<V3> angles;
    V3 shift;

    explicit Posture(int bones) : angles(static_cast<size_t>(bones)) {}
    Posture& Set(int bone, float pitch, float yaw = 0, float roll = 0);
    Posture& Add(int bone, float pitch, float yaw = 0, float roll = 0);
    Posture& Shift(V3 by);
};

// The posture between a and b (t = 0..1).
Posture Between(const Posture& a, const Posture& b, float t);
// The posture at `phase` of a sequence of (phase, posture) keys, eased between neighbours.
Posture Through(const std::vector<std::pair<float, Posture>>& keys, float phase);

// A bone's model-space matrix in a posture.
M4 PostureWorld(const Rig& rig, const Posture& posture, int bone);
// Takes a part placed where it should be in `posture` (a sword in the hand of a ready
// stance) back to the bind pose, so that skinning to `bone` puts it there again.
M4 PostureToBind(const Rig& rig, const Posture& posture, int bone);

// Writes a clip. `posture` is asked at phase 0..1 over `seconds` of playing time; the game
// plays the clip at `speed` times its own time, so the keys are spaced by speed / 40.
// A looping clip leaves out phase 1 (it comes back to phase 0).
void WriteClip(const std::filesystem::path& path, const Rig& rig, const std::function<Posture(float phase)>& posture,
               float seconds, float speed, bool loop);

// Weights for a vertex at `position` between a parent bone and its child whose joint is at
// `joint`: the child's share rises from 0 to 1 over `width` either side of the joint, along
// `axis` (pointing from the parent into the child).
std::vector<Influence> JointBlend(V3 position, int parent, int child, V3 joint, V3 axis, float width);
