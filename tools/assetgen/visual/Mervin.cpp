// Mervin, the party's wizard: a long purple robe, pointed hat, white beard and a staff with a
// glowing stone. A model (the model layout) skinned to the shared humanoid skeleton; the game
// draws it at half size, like the other humanoids.
#include "Generator.h"
#include "visual/FighterClips.h"
#include "visual/Humanoid.h"
#include "visual/MeshFiles.h"
#include "visual/Style.h"

namespace {
using namespace human;

// The atlas cell of each material. AddMaterials fills it by position and the fields are all plain
// ints, so a field moved here without its line there still compiles and paints the wrong material.
struct Cells {
    int skin, robe, robeDark, boots, belt, beard, eyeWhite, eyeDark, mouth, staff, stone, gold, stars;
};

// A braced list is evaluated from left to right, so the thirteen cells are added in the order of
// the fields of Cells, skin first and stars last.
Cells AddMaterials(Atlas& atlas)
{
    return {atlas.Add({Rgb(232, 190, 156), Grain::Skin}),      atlas.Add({Rgb(112, 52, 160), Grain::Cloth}),
            atlas.Add({Rgb(70, 30, 104), Grain::Cloth}),        atlas.Add({Rgb(70, 44, 26), Grain::Wood}),
            atlas.Add({Rgb(214, 168, 60), Grain::Metal, 0.6f}), atlas.Add({Rgb(236, 236, 240), Grain::Fur}),
            atlas.Add({Rgb(250, 250, 245), Grain::Plain}),      atlas.Add({Rgb(36, 30, 60), Grain::Plain}),
            atlas.Add({Rgb(150, 70, 64), Grain::Plain}),        atlas.Add({Rgb(110, 70, 36), Grain::Wood}),
            atlas.Add({Rgb(110, 220, 255), Grain::Glow}),       atlas.Add({Rgb(226, 176, 64), Grain::Metal, 0.7f}),
            atlas.Add({Rgb(130, 70, 180), Grain::Bands})};
}

// The pose the attack, hurt and death clips start from, and the one the staff is fitted in.
// Changing the right arm here also changes where BuildMervin puts the staff.
Posture Ready()
{
    Posture p = Standing();
    p.Set(UpperArmR, -18, 0, -12).Set(ForearmR, -55, 0, 10).Set(UpperArmL, -10, 0, 12).Set(ForearmL, -35);
    return p;
}

Mesh BuildMervin(const Atlas& atlas, const Cells& c)
{
    // The values go in by position; the robe's cell fills three slots in a row so that those parts
    // match the robe appended below.
    Look look{c.skin, c.robe, c.robe, c.robe, c.boots, c.belt, c.beard, c.eyeWhite, c.eyeDark, c.mouth};
    look.legs = false;
    look.hairCover = 0.0f;
    Mesh mesh = Body(atlas, look);
    mesh.Append(Robe(atlas, c.robeDark, 0.3f, 0.52f, 0.0f));
    // Beard and moustache.
    mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.2f, 0.0f, 0.5f, 8), Translation({0, 2.2f, 0.14f}) * RotationX(3.1415927f) *
                                                                            Scaling({1, 1, 0.6f})),
                                     c.beard),
                        Head));
    mesh.Append(Ball(atlas, c.beard, {0, 2.18f, 0.22f}, {0.13f, 0.04f, 0.05f}, Head, 4, 8));
    // The hat: a wide brim and a bent cone.
    mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.46f, 0.42f, 0.04f, 14), Translation({0, 2.43f, 0})), c.robe), Head));
    // The pieces of the hat overlap by 0.01 so that no gap shows: the brim ends at 2.47 and this
    // cone starts at 2.46. It ends at 2.86 with radius 0.12, where the tip starts at 2.85 with the
    // same radius.
    mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.27f, 0.12f, 0.4f, 12), Translation({0, 2.46f, 0})), c.stars), Head));
    mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.12f, 0.0f, 0.34f, 10), Translation({0, 2.85f, 0}) * RotationX(-0.5f)), c.stars), Head));
    // The staff in the right hand, upright when he stands ready, its stone on top.
    const Posture ready = Ready();
    // The staff is modelled around the hand as it stands in the ready posture, so Held must get
    // the same posture and bone as this call; with another posture the staff would sit askew in
    // the hand.
    const V3 hand = InPosture(ready, HandR, {0, -0.09f, 0.03f});
    // The shaft runs from 1.0 below the hand to 1.0 above it. The gold collar covers 0.95 to 1.07,
    // and the stone, centred at 1.13 and 0.13 high each way, starts at 1.0, sunk into the collar.
    Mesh staff = atlas.Shaded(Placed(Cylinder(0.04f, 0.035f, 2.0f, 6), Translation(hand + V3{0, -1.0f, 0})), c.staff);
    staff.Append(atlas.Shaded(Placed(Cylinder(0.06f, 0.09f, 0.12f, 6), Translation(hand + V3{0, 0.95f, 0})), c.gold));
    staff.Append(atlas.Shaded(Placed(Sphere(1.0f, 6, 8), Translation(hand + V3{0, 1.13f, 0}) * Scaling({0.11f, 0.13f, 0.11f})), c.stone));
    mesh.Append(Held(std::move(staff), ready, HandR));
    return mesh;
}

// Every term has a whole period over phase 0 to 1, so the clip loops without a jump. The head's
// turn runs 0.8 radians ahead, so at phase 0 it already stands at about 4.3 and not at zero.
Posture Idle(float phase)
{
    const float wave = std::sin(phase * 6.2831853f);
    Posture p = Ready();
    p.Add(Chest, 2 * wave).Add(Head, -2 * wave, 6 * std::sin(phase * 6.2831853f + 0.8f)).Add(UpperArmL, -4 * wave, 0, 2 * wave);
    // The shift goes from 0 down to -0.024 at phase 0.5 and back, so the body only sinks from its
    // ready height and never rises above it.
    p.Shift({0, -0.012f * (1 - std::cos(phase * 6.2831853f)), 0});
    return p;
}

Posture Attack(float phase)
{
    Posture raise = Ready();
    raise.Set(UpperArmR, -150, 0, -10).Set(ForearmR, -20).Set(UpperArmL, -40, 0, 40).Set(ForearmL, -30).Set(Chest, -8).Set(Head, -10);
    Posture cast = Ready();
    cast.Set(UpperArmR, -80, 0, -4).Set(ForearmR, -10).Set(UpperArmL, -85, -10, 6).Set(ForearmL, -5).Set(Chest, 10).Set(Head, 5);
    cast.Shift({0, 0, 0.15f});
    // The cast pose is given twice, at 0.55 and 0.75, to hold it between the two.
    return Through({{0.0f, Ready()}, {0.35f, raise}, {0.55f, cast}, {0.75f, cast}, {1.0f, Ready()}}, phase);
}

Posture Hurt(float phase)
{
    Posture flinch = Ready();
    flinch.Set(Chest, -14, -10).Set(Head, -16, 10).Set(UpperArmL, -50, 0, 40).Set(ForearmL, -80).Shift({0, 0, -0.15f});
    return Through({{0.0f, Ready()}, {0.35f, flinch}, {1.0f, Ready()}}, phase);
}

Posture Death(float phase)
{
    Posture slump = Ready();
    slump.Set(Chest, 25).Set(Spine, 15).Set(Head, 25).Set(UpperArmR, 0, 0, -20).Set(UpperArmL, 0, 0, 20).Shift({0, -0.3f, 0});
    Posture fallen = slump;
    fallen.Set(Hips, 80, 20).Set(Chest, 5).Set(Head, -10, -30).Set(UpperArmR, -150, 0, -20).Set(UpperArmL, -140, 0, 30);
    // Assigned outright, since fallen is a copy of slump and already carries its -0.3; the final
    // height is -0.92, not the sum. The copied bend of the spine stays.
    fallen.shift = {0, -0.92f, 0.6f};
    // Unlike the other clips this one does not return to Ready: the last two keys are the same, so
    // he lies still from 0.85 on.
    return Through({{0.0f, Ready()}, {0.35f, slump}, {0.85f, fallen}, {1.0f, fallen}}, phase);
}

// The materials must be added before the atlas is painted and before the mesh asks for their
// cells. The model stores the same texture path the picture is saved under.
void WriteMervin(const AssetContext& context)
{
    Atlas atlas;
    const Cells cells = AddMaterials(atlas);
    const FighterFiles files = FilesOf(Fighter::Mervin);
    style::SaveTarga(context, files.texture, atlas.Paint(256, 9201), 256, 256, 24);
    WriteModel(context.dataDir / files.mesh, {{BuildMervin(atlas, cells), files.texture}});
    WriteFighterClips(context.dataDir, Fighter::Mervin, Skeleton(), {Idle, Attack, Hurt, Death, 3.0f, 1.0f, 0.5f, 1.5f});
}

const AssetGenerator kMervin("visual.fighters.mervin", &WriteMervin);
} // namespace
