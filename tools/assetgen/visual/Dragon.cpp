// The Volcano's enemy, the Dragon: red scales and a golden belly, horns, wings and a long
// tail, on its own skeleton. A model (the model layout) at its full size, facing +z.
#include "Generator.h"
#include "visual/Atlas.h"
#include "visual/FighterClips.h"
#include "visual/Humanoid.h"
#include "visual/MeshFiles.h"
#include "visual/Rig.h"
#include "visual/Style.h"

namespace {
// The values serve as bone indices: DragonRig adds its bones in this same order and passes parents
// as these values, and kBones sizes the posture in Rest. A new bone has to go into both lists at
// the same place. Tail1 to Tail4 must stay consecutive, because Idle reaches them as Tail1 + i.
enum Bone {
    Body, Chest, Neck1, Neck2, Head, Jaw, Tail1, Tail2, Tail3, Tail4,
    WingL, WingTipL, WingR, WingTipR, ArmL, ForeL, ArmR, ForeR, LegL, ShinL, LegR, ShinR,
    kBones
};

// Built once, on the first call, and shared by the mesh, the skeleton file and the clips, so the
// three agree on the joints. Each offset is measured from the parent's joint, and parents come
// before their children: Body stands at y 0.95, and Chest adds 0.1 up and 0.6 forward, which puts
// it at y 1.05, z 0.6. Left bones lie at positive x and the right ones mirror them.
const Rig& DragonRig()
{
    static const Rig rig = [] {
        Rig r;
        r.Add("Body", -1, {0, 0.95f, 0});
        r.Add("Chest", Body, {0, 0.1f, 0.6f});
        r.Add("Neck1", Chest, {0, 0.25f, 0.35f});
        r.Add("Neck2", Neck1, {0, 0.32f, 0.25f});
        r.Add("Head", Neck2, {0, 0.26f, 0.2f});
        r.Add("Jaw", Head, {0, -0.06f, 0.12f});
        r.Add("Tail1", Body, {0, 0, -0.65f});
        r.Add("Tail2", Tail1, {0, -0.12f, -0.55f});
        r.Add("Tail3", Tail2, {0, -0.14f, -0.5f});
        r.Add("Tail4", Tail3, {0, -0.1f, -0.45f});
        r.Add("WingL", Chest, {0.3f, 0.32f, -0.05f});
        r.Add("WingTipL", WingL, {1.25f, 0.45f, -0.2f});
        r.Add("WingR", Chest, {-0.3f, 0.32f, -0.05f});
        r.Add("WingTipR", WingR, {-1.25f, 0.45f, -0.2f});
        r.Add("ArmL", Chest, {0.32f, -0.2f, 0.1f});
        r.Add("ForeL", ArmL, {0.04f, -0.42f, 0.12f});
        r.Add("ArmR", Chest, {-0.32f, -0.2f, 0.1f});
        r.Add("ForeR", ArmR, {-0.04f, -0.42f, 0.12f});
        r.Add("LegL", Body, {0.38f, -0.1f, -0.3f});
        r.Add("ShinL", LegL, {0.05f, -0.55f, 0.2f});
        r.Add("LegR", Body, {-0.38f, -0.1f, -0.3f});
        r.Add("ShinR", LegR, {-0.05f, -0.55f, 0.2f});
        return r;
    }();
    return rig;
}

// Where a joint lies before a posture turns it. BuildDragon measures its parts from these points,
// so moving a joint in the rig also moves the parts hung on it.
V3 J(Bone bone) { return DragonRig().Joint(bone); }

// Cell numbers handed out by Atlas::Add. WriteDragon fills them by position, so its list must keep
// the order of these fields.
struct Cells {
    int scales, belly, horn, membrane, eye, teeth, mouth, claw, spikes;
};

// Each part is placed in model space around the joints, given its atlas cell, tied to its bones
// and appended, which leaves one mesh that needs a single picture.
Mesh BuildDragon(const Atlas& atlas, const Cells& c)
{
    using human::Frame;
    Mesh mesh;
    auto ball = [&](int cell, V3 centre, V3 radii, int bone) {
        mesh.Append(BoundTo(atlas.Shaded(Placed(Sphere(1.0f, 8, 12), Translation(centre) * Scaling(radii)), cell), bone));
    };
    // A tapered tube between two points. With a parent, its weights come from JointBlend, which
    // gets both bones and the tube's axis, so the skin can bend at the joint; with parent -1 the
    // whole tube follows one bone.
    auto limb = [&](int cell, V3 from, V3 to, float r0, float r1, int bone, int parent) {
        Mesh part = atlas.Shaded(Placed(Cylinder(r0, r1, Length(to - from), 8), Frame(from, to - from)), cell);
        mesh.Append(parent < 0 ? BoundTo(std::move(part), bone)
                               : Bound(std::move(part), [=](V3 p) { return JointBlend(p, parent, bone, from, to - from, 0.12f); }));
    };
    // Body, chest and belly.
    ball(c.scales, J(Body) + V3{0, 0.05f, -0.05f}, {0.66f, 0.56f, 0.98f}, Body);
    ball(c.scales, J(Chest) + V3{0, 0.05f, 0}, {0.56f, 0.56f, 0.56f}, Chest);
    ball(c.belly, J(Body) + V3{0, -0.2f, 0.15f}, {0.5f, 0.4f, 0.88f}, Body);
    // Neck, head, jaw, horns and eyes.
    limb(c.scales, J(Chest) + V3{0, 0.15f, 0.2f}, J(Neck2), 0.3f, 0.22f, Neck1, Chest);
    limb(c.scales, J(Neck2), J(Head), 0.22f, 0.18f, Neck2, Neck1);
    mesh.Append(BoundTo(atlas.Shaded(Placed(Box({0.34f, 0.22f, 0.5f}), Translation(J(Head) + V3{0, 0.06f, 0.2f})), c.scales), Head));
    mesh.Append(BoundTo(atlas.Shaded(Placed(Box({0.26f, 0.14f, 0.3f}), Translation(J(Head) + V3{0, 0.04f, 0.55f})), c.scales), Head));
    mesh.Append(BoundTo(atlas.Shaded(Placed(Box({0.28f, 0.08f, 0.7f}), Translation(J(Jaw) + V3{0, -0.04f, 0.32f})), c.mouth), Jaw));
    // Cylinders grow upwards from their origin, so half a turn about x points these cones down
    // from the snout.
    for (float x : {-0.1f, -0.05f, 0.05f, 0.1f})
        mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.02f, 0.0f, 0.08f, 4, false), Translation(J(Head) + V3{x, -0.07f, 0.62f}) * RotationX(3.1415927f)), c.teeth), Head));
    // The sign mirrors horn and eye across x 0. The horns lean towards -z, which is backwards
    // because the head faces +z.
    for (float side : {-1.0f, 1.0f}) {
        mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.06f, 0.0f, 0.45f, 6), Frame(J(Head) + V3{side * 0.12f, 0.14f, 0.02f}, {side * 0.4f, 0.5f, -1})), c.horn), Head));
        mesh.Append(BoundTo(atlas.Shaded(Placed(Sphere(1.0f, 4, 8), Translation(J(Head) + V3{side * 0.15f, 0.13f, 0.34f}) * Scaling({0.04f, 0.04f, 0.06f})), c.eye), Head));
    }
    // Tail and its spikes.
    const Bone tail[4] = {Tail1, Tail2, Tail3, Tail4};
    // Five radii for four pieces: each piece ends with the radius the next one begins with, so the
    // tail thins from 0.36 to 0.02 without steps.
    const float radius[5] = {0.36f, 0.27f, 0.19f, 0.11f, 0.02f};
    for (int i = 0; i < 4; ++i) {
        const V3 from = J(tail[i]);
        // No joint follows Tail4, so its piece runs 0.5 straight back.
        const V3 to = i < 3 ? J(tail[i + 1]) : from + V3{0, 0, -0.5f};
        // The first piece starts 0.4 behind the Body joint, deep inside the body ball, and not at
        // Tail1, which lies 0.65 behind it.
        limb(c.scales, i == 0 ? J(Body) + V3{0, 0, -0.4f} : from, to, radius[i], radius[i + 1], tail[i], i == 0 ? Body : tail[i - 1]);
        mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.07f - i * 0.012f, 0.0f, 0.22f - i * 0.03f, 4, false), Translation(Lerp(from, to, 0.5f) + V3{0, radius[i] * 0.8f, 0})), c.spikes), tail[i]));
    }
    for (int i = 0; i < 4; ++i) // spikes along the back
        mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.08f, 0.0f, 0.25f, 4, false), Translation(J(Body) + V3{0, 0.48f, 0.45f - i * 0.35f})), c.spikes), Body));
    // Wings: an arm of bone and a membrane of two panels, seen from both sides.
    for (int side = 0; side < 2; ++side) {
        const Bone wing = side == 0 ? WingL : WingR, tip = side == 0 ? WingTipL : WingTipR;
        const float s = side == 0 ? 1.0f : -1.0f;
        limb(c.horn, J(wing), J(tip), 0.06f, 0.04f, wing, Chest);
        // The outer arm has no parent to blend with and follows the tip bone rigidly.
        limb(c.horn, J(tip), J(tip) + V3{s * 1.1f, -0.25f, -0.35f}, 0.04f, 0.01f, tip, -1);
        const V3 root = J(wing), elbow = J(tip), end = J(tip) + V3{s * 1.1f, -0.25f, -0.35f};
        const V3 backRoot = root + V3{0, -0.15f, -0.85f}, backTip = elbow + V3{0, -0.75f, -0.7f};
        Mesh membrane;
        auto panel = [&](V3 a, V3 b, V3 d, int boneA, int boneB) {
            Mesh face;
            // One flat normal for the whole triangle. On the mirrored wing the corners wind the
            // other way round, so the normal points to the opposite side; this does no harm, since
            // the face is appended together with its flipped copy.
            const V3 n = Normalized(Cross(b - a, d - a));
            for (V3 p : {a, b, d})
                face.vertices.push_back({p, n, 0, 0, {}});
            face.indices = {0, 1, 2};
            face = atlas.Shaded(std::move(face), c.membrane, [](const Vertex& v) { return v.position.y * 0.3f; });
            face.vertices[0].influences = {{boneA, 1}};
            face.vertices[1].influences = {{boneB, 1}};
            face.vertices[2].influences = {{boneA, 1}};
            membrane.Append(face);
            membrane.Append(Flipped(face));
        };
        panel(root, elbow, backRoot, wing, wing);
        panel(elbow, backTip, backRoot, tip, wing);
        panel(elbow, end, backTip, tip, tip);
        mesh.Append(membrane);
    }
    // Four legs with claws.
    const Bone upper[4] = {ArmL, ArmR, LegL, LegR}, lower[4] = {ForeL, ForeR, ShinL, ShinR};
    const Bone parent[4] = {Chest, Chest, Body, Body};
    for (int i = 0; i < 4; ++i) {
        const V3 hip = J(upper[i]), knee = J(lower[i]);
        // The foot's height is fixed, not measured from the knee, so both pairs reach the same
        // level: the front knees lie at y 0.43, the rear ones at 0.3.
        const V3 foot{knee.x, 0.08f, knee.z + 0.05f};
        limb(c.scales, hip, knee, i < 2 ? 0.18f : 0.26f, 0.14f, upper[i], parent[i]);
        limb(c.scales, knee, foot, 0.14f, 0.1f, lower[i], upper[i]);
        // Three claws fan out, the middle one pointing ahead and the outer two turned to either
        // side.
        for (int k = -1; k <= 1; ++k)
            mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.035f, 0.0f, 0.16f, 4), Frame(foot + V3{k * 0.06f, -0.04f, 0.05f}, {k * 0.3f, -0.2f, 1})), c.claw), lower[i]));
    }
    return mesh;
}

// The other postures start from this one and change the bones they need. Angles are degrees about
// x, y and z; the right wing takes the left wing's y and z angles with the sign changed, which
// mirrors it.
Posture Rest()
{
    Posture p(kBones);
    p.Set(WingL, 0, 25, 30).Set(WingR, 0, -25, -30).Set(WingTipL, 0, 40, -40).Set(WingTipR, 0, -40, 40);
    p.Set(Neck1, -10).Set(Neck2, 15).Set(Head, 10).Set(Tail1, 5).Set(Tail2, 5).Set(Tail3, -5);
    return p;
}

// Phase 0 to 1 is one loop. The sines make one whole turn in it, so the end meets the start
// without a jump; a motion added here needs a whole number of turns too.
Posture Idle(float phase)
{
    const float wave = std::sin(phase * 6.2831853f);
    Posture p = Rest();
    p.Add(Chest, -2 * wave).Add(Neck1, 3 * wave).Add(Head, -4 * wave, 8 * std::sin(phase * 6.2831853f + 1));
    // The jaw term swings between 0 and 8 degrees and never goes negative, so the jaw does not
    // close into the head.
    p.Add(WingL, 0, 0, 10 * wave).Add(WingR, 0, 0, -10 * wave).Add(Jaw, 4 + 4 * wave);
    // Each tail bone lags 0.8 radians behind the one before it, which sends the swing down the
    // tail as a wave.
    for (int i = 0; i < 4; ++i)
        p.Add(Tail1 + i, 0, 10 * std::sin(phase * 6.2831853f - i * 0.8f));
    p.Shift({0, 0.03f * wave, 0});
    return p;
}

// Set replaces the angle that Rest gave a bone, and bones not named here keep theirs, such as the
// wing tips. The lunge comes from the shifts: 0.2 back while rearing, then 0.45 forward for the
// bite.
Posture Attack(float phase)
{
    Posture rear = Rest();
    rear.Set(Body, -18).Set(Chest, -8).Set(Neck1, -30).Set(Neck2, -10).Set(Head, -20).Set(Jaw, 10);
    rear.Set(WingL, 0, 10, 70).Set(WingR, 0, -10, -70).Set(ArmL, -30).Set(ArmR, -30).Shift({0, 0.15f, -0.2f});
    Posture bite = Rest();
    bite.Set(Body, 8).Set(Neck1, 35).Set(Neck2, 10).Set(Head, -10).Set(Jaw, 45).Set(WingL, 0, 30, -10).Set(WingR, 0, -30, 10);
    bite.Shift({0, -0.05f, 0.45f});
    // The bite appears twice so that it holds from 0.55 to 0.7. In a clip of 1.3 seconds it lands
    // after about 0.7 seconds.
    return Through({{0.0f, Rest()}, {0.35f, rear}, {0.55f, bite}, {0.7f, bite}, {1.0f, Rest()}}, phase);
}

// The recoil takes 0.3 of the clip and the return the remaining 0.7, so the blow looks sudden and
// the recovery slow.
Posture Hurt(float phase)
{
    Posture recoil = Rest();
    recoil.Set(Body, -8).Set(Neck1, -25, 20).Set(Head, -20, 20).Set(Jaw, 25).Set(WingL, 0, 40, 50).Set(WingR, 0, -40, -50);
    recoil.Shift({0, 0, -0.25f});
    return Through({{0.0f, Rest()}, {0.3f, recoil}, {1.0f, Rest()}}, phase);
}

// Unlike the attack and the hurt, this does not return to Rest: the fallen posture is reached at
// 0.85 and held, so the clip ends with the dragon on the ground.
Posture Death(float phase)
{
    Posture roar = Rest();
    roar.Set(Body, -15).Set(Neck1, -35).Set(Head, -30).Set(Jaw, 50).Set(WingL, 0, 10, 80).Set(WingR, 0, -10, -80);
    Posture fallen = Rest();
    fallen.Set(Body, 0, 0, 12).Set(Neck1, 40, 20).Set(Neck2, 30).Set(Head, 10).Set(Jaw, 20).Set(WingL, 0, 60, -20).Set(WingR, 0, -60, 10);
    fallen.Set(ArmL, -60).Set(ArmR, -60).Set(LegL, -50).Set(LegR, -50).Set(Tail1, 10).Set(Tail2, 10);
    fallen.shift = {0, -0.7f, 0};
    return Through({{0.0f, Rest()}, {0.3f, roar}, {0.85f, fallen}, {1.0f, fallen}}, phase);
}

// The cells are added before the atlas is painted and before the mesh is built, since both depend
// on them. The skeleton file and the clips use the same rig as the mesh and have to be written
// again together when it changes.
void WriteDragon(const AssetContext& context)
{
    Atlas atlas;
    const Cells cells{atlas.Add({Rgb(176, 40, 30), Grain::Scales, 0.3f}), atlas.Add({Rgb(226, 170, 70), Grain::Bands}),
                      atlas.Add({Rgb(232, 216, 180), Grain::Wood}),        atlas.Add({Rgb(110, 26, 30), Grain::Plain}),
                      atlas.Add({Rgb(255, 220, 60), Grain::Glow}),         atlas.Add({Rgb(246, 240, 224), Grain::Plain}),
                      atlas.Add({Rgb(90, 20, 20), Grain::Plain}),          atlas.Add({Rgb(60, 54, 50), Grain::Metal, 0.5f}),
                      atlas.Add({Rgb(60, 30, 30), Grain::Stone})};
    const FighterFiles files = FilesOf(Fighter::Dragon);
    style::SaveTarga(context, files.texture, atlas.Paint(256, 9501), 256, 256, 24);
    WriteModel(context.dataDir / files.mesh, {{BuildDragon(atlas, cells), files.texture}});
    DragonRig().WriteSkeletonFile(context.dataDir / files.skeleton);
    // The four numbers are playing times in seconds, in the order idle, attack, hurt, death.
    WriteFighterClips(context.dataDir, Fighter::Dragon, DragonRig(), {Idle, Attack, Hurt, Death, 3.2f, 1.3f, 0.7f, 2.0f});
}

const AssetGenerator kDragon("visual.fighters.dragon", &WriteDragon);
} // namespace
