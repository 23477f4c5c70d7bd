#pragma once
// The humanoid skeleton shared by Wedge, Mervin, the Drunkard and the Phantom, and the parts
// their bodies are built from. Model units: feet on y = 0, about 2.6 tall, facing +z; the
// level shows them at half size.
#include "visual/Atlas.h"
#include "visual/Mesh.h"
#include "visual/Rig.h"

namespace human {

enum Bone {
    Hips, Spine, Chest, Head,
    UpperArmL, ForearmL, HandL, UpperArmR, ForearmR, HandR,
    ThighL, ShinL, FootL, ThighR, ShinR, FootR,
    kBoneCount
};

const Rig& Skeleton();
V3 Joint(Bone bone);

// A tapered limb from one point to another, bound to `bone` and blended into `parent` over
// `blend` around `from` (no blending when parent < 0).
Mesh Limb(const Atlas& atlas, int cell, V3 from, V3 to, float fromRadius, float toRadius, int bone, int parent = -1,
          float blend = 0.08f, int segments = 8);
// A ball (an ellipsoid with the given radii) bound rigidly to a bone.
Mesh Ball(const Atlas& atlas, int cell, V3 centre, V3 radii, int bone, int rings = 6, int segments = 10);
// A box bound rigidly to a bone, turned by `turn` about its centre.
Mesh Block(const Atlas& atlas, int cell, V3 centre, V3 size, int bone, const M4& turn = M4{});

// The cells of a body's materials.
struct Look {
    int skin, shirt, sleeve, trousers, boots, belt, hair, eyeWhite, eyeDark, mouth;
    bool legs = true;       // robed figures show only their feet
    bool belly = false;
    float hairCover = 0.6f; // how far the hair comes down the head (0 bald .. 1)
};

// Torso, limbs, head with eyes, nose and hair.
Mesh Body(const Atlas& atlas, const Look& look);
// A long robe from the waist to the ground, bound to the hips.
Mesh Robe(const Atlas& atlas, int cell, float topRadius, float bottomRadius, float ragged);

// A frame whose y axis runs from `origin` along `axis` (for parts held along a direction).
M4 Frame(V3 origin, V3 axis);
// The upper part of an ellipsoid, down to the polar angle `lowest` (radians from the top).
Mesh Dome(const Atlas& atlas, int cell, V3 centre, V3 radii, float lowest, int bone);

// Standing with the arms hanging slightly out: where clips start from.
Posture Standing();

// A part (a sword, a staff) built where it should be when the figure stands in `posture`,
// shaded there and bound to `bone` so that it is there again in that posture.
Mesh Held(Mesh partInPosture, const Posture& posture, int bone);
// Where a point given in a bone's own frame lies in a posture.
V3 InPosture(const Posture& posture, int bone, V3 local);

} // namespace human
