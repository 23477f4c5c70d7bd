// Wedge, the party's swordsman: helmet, blue tunic over mail, sword and round shield. A scene
// mesh skinned to the shared humanoid skeleton, with his four clips.
#include "Generator.h"
#include "visual/FighterClips.h"
#include "visual/Humanoid.h"
#include "visual/MeshFiles.h"
#include "visual/Style.h"

namespace {
using namespace human;

// Models a fighter in the rest pose of a shared skeleton, poses him for four clips and writes his
// texture, mesh, skeleton and animations. The ready stance ties the parts together: sword and
// shield are placed where his hand and forearm are in that stance, and all four clips are built
// from it. Changing the stance therefore moves both the gear and the animations. The material
// cells have to be registered before the texture is painted or the mesh is shaded.
struct Cells {
    int skin, tunic, mail, trousers, boots, belt, hair, eyeWhite, eyeDark, mouth, steel, gold, grip, shieldWood, shieldPaint;
};

// The fifteen materials are matched to the fields of Cells by position alone. All fields are plain
// integers, so a swapped pair still compiles and simply dresses him in the wrong material.
Cells AddMaterials(Atlas& atlas)
{
    return {atlas.Add({Rgb(236, 194, 158), Grain::Skin}),       atlas.Add({Rgb(44, 84, 178), Grain::Cloth}),
            atlas.Add({Rgb(150, 156, 168), Grain::Metal, 0.4f}), atlas.Add({Rgb(104, 70, 42), Grain::Cloth}),
            atlas.Add({Rgb(74, 44, 24), Grain::Wood, 0.2f}),     atlas.Add({Rgb(58, 34, 18), Grain::Wood}),
            atlas.Add({Rgb(120, 72, 30), Grain::Fur}),           atlas.Add({Rgb(250, 250, 245), Grain::Plain}),
            atlas.Add({Rgb(36, 30, 24), Grain::Plain}),          atlas.Add({Rgb(150, 60, 50), Grain::Plain}),
            atlas.Add({Rgb(206, 212, 222), Grain::Metal, 0.9f}), atlas.Add({Rgb(222, 172, 60), Grain::Metal, 0.7f}),
            atlas.Add({Rgb(92, 50, 22), Grain::Wood}),           atlas.Add({Rgb(130, 84, 44), Grain::Wood}),
            atlas.Add({Rgb(176, 36, 36), Grain::Cloth})};
}

// Wedge stands ready: sword forward, shield raised a little.
Posture Ready()
{
    // Bones that are not set here keep their angles from Standing. Angles are in degrees.
    Posture p = Standing();
    p.Set(UpperArmR, -25, 0, -10).Set(ForearmR, -45).Set(UpperArmL, -20, 0, 18).Set(ForearmL, -70, 0, 0);
    p.Set(ThighL, -8).Set(ShinL, 10).Set(ThighR, 6).Set(ShinR, 6);
    return p;
}

Mesh BuildWedge(const Atlas& atlas, const Cells& c)
{
    Look look{c.skin, c.tunic, c.mail, c.trousers, c.boots, c.belt, c.hair, c.eyeWhite, c.eyeDark, c.mouth};
    look.hairCover = 0.3f;
    Mesh mesh = Body(atlas, look);
    // Tunic skirt over the hips.
    mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.37f, 0.3f, 0.38f, 12), Translation({0, 0.84f, 0})), c.tunic), Hips));
    // Helmet with a nose guard.
    mesh.Append(Dome(atlas, c.steel, {0, 2.31f, -0.01f}, {0.27f, 0.28f, 0.28f}, 1.5f, Head));
    // The guard sits at z = 0.27, just where the dome's front ends (-0.01 + 0.28).
    mesh.Append(Block(atlas, c.steel, {0, 2.26f, 0.27f}, {0.04f, 0.16f, 0.03f}, Head));
    mesh.Append(Ball(atlas, c.gold, {0, 2.58f, -0.01f}, {0.05f, 0.05f, 0.05f}, Head, 4, 8));

    // The sword, held in the right hand, pointing forward and up when he stands ready.
    const Posture ready = Ready();
    // Turns a point given relative to the hand bone into its place when he stands ready.
    const V3 grip = InPosture(ready, HandR, {0, -0.09f, 0.02f});
    // The frame's y axis follows this direction, mostly forward and about 24 degrees up. The
    // sword's parts below are therefore stacked along y with the grip at the origin.
    const M4 held = Frame(grip, Normalized({0.1f, 0.45f, 1}));
    Mesh sword;
    auto part = [&](Mesh solid, int cell) { sword.Append(atlas.Shaded(Placed(std::move(solid), held), cell)); };
    part(Placed(Cylinder(0.035f, 0.035f, 0.26f, 6), Translation({0, -0.13f, 0})), c.grip);
    part(Placed(Sphere(0.05f, 4, 6), Translation({0, -0.15f, 0})), c.gold);
    part(Placed(Box({0.3f, 0.05f, 0.06f}), Translation({0, 0.14f, 0})), c.gold);
    // The blade runs from 0.15, at the guard, to 1.05, where the tip begins. A new length means
    // moving the tip as well.
    part(Placed(Box({0.085f, 0.9f, 0.02f}), Translation({0, 0.6f, 0})), c.steel);
    part(Placed(Cylinder(0.043f, 0.0f, 0.14f, 4, false), Translation({0, 1.05f, 0})), c.steel);
    // The sword was built for the ready stance, so the same posture has to be handed over when it
    // is fixed to the hand.
    mesh.Append(Held(std::move(sword), ready, HandR));

    // The shield on the left forearm, facing forward and a little out.
    const V3 shieldCentre = InPosture(ready, ForearmL, {0.1f, -0.18f, 0.05f});
    const M4 shieldFrame = Frame(shieldCentre, Normalized({0.45f, 0.1f, 1}));
    Mesh shield;
    auto board = [&](Mesh solid, int cell) { shield.Append(atlas.Shaded(Placed(std::move(solid), shieldFrame), cell)); };
    // The layers are stacked outwards along y. The painted disc is 0.04 smaller in radius, which
    // leaves the gold one showing as a rim.
    board(Cylinder(0.36f, 0.36f, 0.05f, 14), c.gold);
    board(Placed(Cylinder(0.32f, 0.3f, 0.03f, 14), Translation({0, 0.05f, 0})), c.shieldPaint);
    board(Placed(Sphere(0.09f, 4, 8), Translation({0, 0.07f, 0})), c.gold);
    mesh.Append(Held(std::move(shield), ready, ForearmL));
    return mesh;
}

// A whole sine period per clip makes the last frame equal the first, so it can loop without a
// jump.
Posture Idle(float phase)
{
    const float breath = std::sin(phase * 6.2831853f);
    Posture p = Ready();
    // The head tips against the chest to keep the gaze steadier, and its sideways turn runs one
    // radian ahead so the movements do not all peak together.
    p.Add(Chest, 2.5f * breath).Add(Head, -1.5f * breath, 4 * std::sin(phase * 6.2831853f + 1));
    p.Add(UpperArmR, 3 * breath).Add(UpperArmL, -2 * breath);
    // The term 1 - cos runs from 0 to 2, so the body only sinks, by up to 0.03 at mid-phase, and
    // never rises above the stance.
    p.Shift({0, -0.015f * (1 - std::cos(phase * 6.2831853f)), 0});
    return p;
}

// Both key postures start from Ready, so whatever they leave unset stays in the stance.
Posture Attack(float phase)
{
    Posture windUp = Ready();
    windUp.Set(UpperArmR, -165, 10, -20).Set(ForearmR, -25).Set(Chest, -6, 25).Set(Spine, -4, 10).Set(Head, 4, -20);
    Posture strike = Ready();
    strike.Set(UpperArmR, -35, -10, -6).Set(ForearmR, -8).Set(Chest, 14, -20).Set(Spine, 8, -10).Set(Head, -8, 15);
    strike.Set(ThighR, -30).Set(ShinR, 30).Set(ThighL, 14).Set(ShinL, 8).Shift({0, -0.08f, 0.3f});
    // The wind-up takes 35% of the clip and the cut only 17%. Giving strike twice holds the blow
    // from 0.52 to 0.7 before he returns.
    return Through({{0.0f, Ready()}, {0.35f, windUp}, {0.52f, strike}, {0.7f, strike}, {1.0f, Ready()}}, phase);
}

Posture Hurt(float phase)
{
    // Played forwards and then backwards by the battle.
    Posture flinch = Ready();
    // This is the clip's last frame. There is no way back to Ready in the clip, because playing it
    // backwards provides that.
    flinch.Set(Chest, -16, 8).Set(Spine, -8).Set(Head, -18, -10).Set(UpperArmL, -60, 0, 30).Set(ForearmL, -90);
    flinch.Set(UpperArmR, 10, 0, -30).Shift({0, -0.04f, -0.18f});
    return Through({{0.0f, Ready()}, {1.0f, flinch}}, phase);
}

Posture Death(float phase)
{
    Posture kneel = Ready();
    kneel.Set(ThighL, -70).Set(ShinL, 110).Set(ThighR, -20).Set(ShinR, 90).Set(Chest, 20).Set(Head, 20);
    kneel.Set(UpperArmR, 10, 0, -20).Set(UpperArmL, 5, 0, 25).Shift({0, -0.42f, 0});
    // Starts as a copy of the kneeling posture, so any bone not set again keeps its kneeling
    // angle.
    Posture fallen = kneel;
    fallen.Set(Hips, -88).Set(ThighL, -10).Set(ShinL, 20).Set(ThighR, 5).Set(ShinR, 10).Set(Chest, 0).Set(Head, -15, 30);
    fallen.Set(UpperArmR, -10, 0, -70).Set(ForearmR, -20).Set(UpperArmL, -10, 0, 70).Set(ForearmL, -20);
    // Assigned directly, so the kneeling posture's shift is replaced and not carried along.
    fallen.shift = {0, -0.9f, -0.5f};
    // The fallen posture is repeated at the end so that he lies still for the last 15% of the
    // clip.
    return Through({{0.0f, Ready()}, {0.4f, kneel}, {0.85f, fallen}, {1.0f, fallen}}, phase);
}

// The same skeleton is used for the skeleton file and the clips, and it has to be the one that the
// mesh's bones refer to.
void WriteWedge(const AssetContext& context)
{
    Atlas atlas;
    const Cells cells = AddMaterials(atlas);
    const FighterFiles files = FilesOf(Fighter::Wedge);
    style::SaveTarga(context, files.texture, atlas.Paint(256, 9101), 256, 256, 24);
    WriteSceneMesh(context.dataDir / files.mesh, BuildWedge(atlas, cells));
    Skeleton().WriteSkeletonFile(context.dataDir / files.skeleton);
    WriteFighterClips(context.dataDir, Fighter::Wedge, Skeleton(), {Idle, Attack, Hurt, Death, 2.6f, 0.9f, 0.22f, 1.4f});
}

const AssetGenerator kWedge("visual.fighters.wedge", &WriteWedge);
} // namespace
