/*
 * Builds low-poly human figures as meshes bound to one shared 16-bone skeleton. Parts are shaped
 * in the unposed stance, placed by joint positions, shaded from an atlas cell and then bound,
 * either rigidly to one bone or blended across a joint. Body joins such parts into a figure, and
 * Robe and Dome add further pieces in the same way. Held works the other way round, taking a part
 * modelled in a posture back to the unposed stance before binding it.
 */
#include "visual/Humanoid.h"

#include <cmath>

namespace human {

// Bones must be added in the order of the Bone enum, since its values serve as parent indices here
// and as bone numbers everywhere else. Each offset is relative to the parent: the chest lies at
// 1.15 + 0.23 + 0.30 = 1.68, a foot at 1.15 - 0.07 - 0.48 - 0.48 = 0.12.
const Rig& Skeleton()
{
    static const Rig rig = [] {
        Rig r;
        r.Add("Hips", -1, {0, 1.15f, 0});
        r.Add("Spine", Hips, {0, 0.23f, 0});
        r.Add("Chest", Spine, {0, 0.30f, 0});
        r.Add("Head", Chest, {0, 0.34f, 0});
        r.Add("UpperArmL", Chest, {0.34f, 0.27f, 0});
        r.Add("ForearmL", UpperArmL, {0, -0.40f, 0});
        r.Add("HandL", ForearmL, {0, -0.37f, 0});
        r.Add("UpperArmR", Chest, {-0.34f, 0.27f, 0});
        r.Add("ForearmR", UpperArmR, {0, -0.40f, 0});
        r.Add("HandR", ForearmR, {0, -0.37f, 0});
        r.Add("ThighL", Hips, {0.14f, -0.07f, 0});
        r.Add("ShinL", ThighL, {0, -0.48f, 0});
        r.Add("FootL", ShinL, {0, -0.48f, 0});
        r.Add("ThighR", Hips, {-0.14f, -0.07f, 0});
        r.Add("ShinR", ThighR, {0, -0.48f, 0});
        r.Add("FootR", ShinR, {0, -0.48f, 0});
        return r;
    }();
    return rig;
}

V3 Joint(Bone bone) { return Skeleton().Joint(bone); }

M4 Frame(V3 origin, V3 axis)
{
    const V3 y = Normalized(axis);
    V3 x = Cross(y, {0, 0, 1});
    // An axis within about 6 degrees of z gives a cross product too short to normalize reliably,
    // so x takes over as the helper. An upright axis yields x, y and z unturned.
    if (Length(x) < 0.1f)
        x = Cross(y, {1, 0, 0});
    x = Normalized(x);
    const V3 z = Cross(x, y);
    M4 m;
    m.At(0, 0) = x.x; m.At(1, 0) = x.y; m.At(2, 0) = x.z;
    m.At(0, 1) = y.x; m.At(1, 1) = y.y; m.At(2, 1) = y.z;
    m.At(0, 2) = z.x; m.At(1, 2) = z.y; m.At(2, 2) = z.z;
    return Translation(origin) * m;
}

namespace {
// The upper part of a sphere, down to the polar angle `lowest` (radians from the top).
Mesh Cap(float lowest, int rings, int segments)
{
    Mesh full = Sphere(1.0f, rings, segments);
    Mesh cap;
    std::vector<int> remap(full.vertices.size(), -1);
    // The small slack keeps a ring lying exactly on the limit despite rounding. Triangles are kept
    // whole or dropped, so the edge follows the sphere's rings instead of cutting through them.
    const float limit = std::cos(lowest) - 1e-4f;
    for (size_t t = 0; t + 2 < full.indices.size(); t += 3) {
        bool keep = true;
        for (int k = 0; k < 3; ++k)
            keep = keep && full.vertices[full.indices[t + k]].position.y >= limit;
        if (!keep)
            continue;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = full.indices[t + k];
            // -1 marks a vertex not copied yet; later triangles reuse the copy, so neighbours
            // still share vertices.
            if (remap[i] < 0) {
                remap[i] = static_cast<int>(cap.vertices.size());
                cap.vertices.push_back(full.vertices[i]);
            }
            cap.indices.push_back(static_cast<std::uint32_t>(remap[i]));
        }
    }
    return cap;
}
} // namespace

Mesh Limb(const Atlas& atlas, int cell, V3 from, V3 to, float fromRadius, float toRadius, int bone, int parent, float blend,
          int segments)
{
    // The cylinder grows along y from its base, so the frame puts fromRadius at `from`, the joint
    // where the blend with the parent happens.
    Mesh mesh = Placed(Cylinder(fromRadius, toRadius, Length(to - from), segments), Frame(from, to - from));
    mesh = atlas.Shaded(std::move(mesh), cell);
    if (parent < 0)
        return BoundTo(std::move(mesh), bone);
    return Bound(std::move(mesh), [=](V3 p) { return JointBlend(p, parent, bone, from, to - from, blend); });
}

Mesh Ball(const Atlas& atlas, int cell, V3 centre, V3 radii, int bone, int rings, int segments)
{
    // Scaling comes first; the other order would scale the centre's position too.
    return BoundTo(atlas.Shaded(Placed(Sphere(1.0f, rings, segments), Translation(centre) * Scaling(radii)), cell), bone);
}

Mesh Block(const Atlas& atlas, int cell, V3 centre, V3 size, int bone, const M4& turn)
{
    return BoundTo(atlas.Shaded(Placed(Box(size), Translation(centre) * turn), cell), bone);
}

Mesh Body(const Atlas& atlas, const Look& look)
{
    Mesh body;
    const V3 up{0, 1, 0};
    // Pelvis and torso, bending at the spine and the chest.
    body.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.24f, 0.26f, 0.36f, 10), Translation({0, 0.97f, 0})), look.trousers), Hips));
    Mesh torso = atlas.Shaded(Placed(Cylinder(0.27f, 0.31f, 0.74f, 10), Translation({0, 1.24f, 0})), look.shirt);
    // The split at 1.53 is midway between the spine joint (1.38) and the chest joint (1.68). Both
    // blends have run out there, so the two halves meet on pure Spine weights without a tear.
    body.Append(Bound(std::move(torso), [&](V3 p) {
        return p.y < 1.53f ? JointBlend(p, Hips, Spine, Joint(Spine), up, 0.1f) : JointBlend(p, Spine, Chest, Joint(Chest), up, 0.12f);
    }));
    body.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.29f, 0.29f, 0.07f, 10), Translation({0, 1.22f, 0})), look.belt), Hips));
    if (look.belly)
        body.Append(Ball(atlas, look.shirt, {0, 1.42f, 0.1f}, {0.38f, 0.36f, 0.38f}, Spine, 8, 12));

    // Arms.
    for (int side = 0; side < 2; ++side) {
        const Bone upper = side == 0 ? UpperArmL : UpperArmR;
        const Bone fore = side == 0 ? ForearmL : ForearmR;
        const Bone hand = side == 0 ? HandL : HandR;
        body.Append(Ball(atlas, look.shirt, Joint(upper), {0.13f, 0.13f, 0.13f}, upper));
        body.Append(Limb(atlas, look.sleeve, Joint(upper), Joint(fore), 0.1f, 0.085f, upper, Chest, 0.05f));
        body.Append(Limb(atlas, look.sleeve, Joint(fore), Joint(hand), 0.085f, 0.07f, fore, upper, 0.06f));
        body.Append(Ball(atlas, look.skin, Joint(hand) + V3{0, -0.08f, 0}, {0.075f, 0.1f, 0.07f}, hand));
    }

    // Legs, or only the feet below a robe.
    for (int side = 0; side < 2; ++side) {
        const Bone thigh = side == 0 ? ThighL : ThighR;
        const Bone shin = side == 0 ? ShinL : ShinR;
        const Bone foot = side == 0 ? FootL : FootR;
        if (look.legs) {
            body.Append(Limb(atlas, look.trousers, Joint(thigh), Joint(shin), 0.13f, 0.11f, thigh, Hips, 0.06f));
            body.Append(Limb(atlas, look.boots, Joint(shin), Joint(foot), 0.105f, 0.085f, shin, thigh, 0.06f));
        }
        body.Append(Block(atlas, look.boots, Joint(foot) + V3{0, -0.05f, 0.07f}, {0.15f, 0.12f, 0.3f}, foot));
    }

    // Neck and head.
    body.Append(Limb(atlas, look.skin, {0, 1.95f, 0}, {0, 2.1f, 0}, 0.09f, 0.085f, Head, Chest, 0.04f));
    body.Append(Ball(atlas, look.skin, {0, 2.28f, 0}, {0.23f, 0.26f, 0.24f}, Head, 8, 12));
    // Zero leaves the head bald. The default 0.6 gives 1.2 + 0.3 = 1.5 radians, just above the
    // head's equator, and the radii exceed the head's by 0.015 so the skin does not show through.
    if (look.hairCover > 0)
        body.Append(Dome(atlas, look.hair, {0, 2.3f, -0.02f}, {0.245f, 0.275f, 0.255f}, 1.2f + 0.5f * look.hairCover, Head));
    for (float x : {0.085f, -0.085f}) {
        body.Append(Ball(atlas, look.eyeWhite, {x, 2.29f, 0.205f}, {0.05f, 0.055f, 0.035f}, Head, 4, 8));
        // Reaches z 0.25 against 0.24 for the white, so the pupil stays visible in front.
        body.Append(Ball(atlas, look.eyeDark, {x, 2.29f, 0.235f}, {0.026f, 0.03f, 0.015f}, Head, 4, 6));
        body.Append(Ball(atlas, look.skin, {x * 2.7f, 2.26f, 0}, {0.04f, 0.07f, 0.03f}, Head, 4, 6));
    }
    body.Append(Ball(atlas, look.skin, {0, 2.22f, 0.24f}, {0.04f, 0.05f, 0.05f}, Head, 4, 6));
    body.Append(Ball(atlas, look.mouth, {0, 2.14f, 0.215f}, {0.06f, 0.015f, 0.02f}, Head, 3, 8));
    return body;
}

Mesh Robe(const Atlas& atlas, int cell, float topRadius, float bottomRadius, float ragged)
{
    // The hem loop relies on this cylinder's vertices alternating bottom and top: it lifts indices
    // 2, 6, 10 and so on.
    Mesh robe = Placed(Cylinder(bottomRadius, topRadius, 1.23f, 16, false), Translation({0, 0.02f, 0}));
    // A tattered hem: every other bottom vertex is lifted.
    for (size_t i = 0; i < robe.vertices.size(); i += 2)
        if ((i / 2) % 2 == 1)
            robe.vertices[i].position.y += ragged;
    // The shading value runs from 0 at the waist (y 1.25) to nearly 1 at the hem, and is taken
    // after the lift.
    return BoundTo(atlas.Shaded(std::move(robe), cell, [](const Vertex& v) { return 1.0f - v.position.y / 1.25f; }), Hips);
}

Mesh Dome(const Atlas& atlas, int cell, V3 centre, V3 radii, float lowest, int bone)
{
    return BoundTo(atlas.Shaded(Placed(Cap(lowest, 8, 12), Translation(centre) * Scaling(radii)), cell), bone);
}

// Undoes the posture's movement of the bone, so that skinning in that posture brings the part back
// to where it was modelled. It adds no shading, so the part must arrive shaded.
Mesh Held(Mesh partInPosture, const Posture& posture, int bone)
{
    return BoundTo(Placed(std::move(partInPosture), PostureToBind(Skeleton(), posture, bone)), bone);
}

V3 InPosture(const Posture& posture, int bone, V3 local) { return TransformPoint(PostureWorld(Skeleton(), posture, bone), local); }

Posture Standing()
{
    Posture posture(kBoneCount);
    // The z turns have opposite signs because the arms mirror each other; both swing outward.
    posture.Set(UpperArmL, 0, 0, 8).Set(UpperArmR, 0, 0, -8).Set(ForearmL, -12).Set(ForearmR, -12);
    return posture;
}

} // namespace human
