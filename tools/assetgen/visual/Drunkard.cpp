// The Tavern's enemy, the Drunkard: bald and red-nosed, a belly over his belt, a bottle in his
// fist. A scene mesh skinned to the shared humanoid skeleton; he sways even standing still.
#include "Generator.h"
#include "visual/FighterClips.h"
#include "visual/Humanoid.h"
#include "visual/MeshFiles.h"
#include "visual/Style.h"

namespace {
using namespace human;

// One atlas cell per material, in the order in which AddMaterials lists them.
struct Cells {
    int skin, shirt, vest, trousers, boots, belt, hair, eyeWhite, eyeDark, mouth, nose, glass, cork;
};

// A braced list is evaluated from left to right, so the first Add fills skin and the last fills
// cork. Swapping two entries would swap the colours of two body parts.
Cells AddMaterials(Atlas& atlas)
{
    return {atlas.Add({Rgb(230, 170, 140), Grain::Skin}),      atlas.Add({Rgb(214, 204, 170), Grain::Cloth}),
            atlas.Add({Rgb(96, 116, 52), Grain::Cloth}),        atlas.Add({Rgb(100, 74, 50), Grain::Cloth}),
            atlas.Add({Rgb(64, 40, 22), Grain::Wood}),          atlas.Add({Rgb(50, 30, 14), Grain::Wood}),
            atlas.Add({Rgb(90, 60, 40), Grain::Fur}),           atlas.Add({Rgb(246, 236, 220), Grain::Plain}),
            atlas.Add({Rgb(40, 30, 20), Grain::Plain}),         atlas.Add({Rgb(130, 50, 44), Grain::Plain}),
            atlas.Add({Rgb(220, 80, 70), Grain::Skin}),         atlas.Add({Rgb(60, 140, 70), Grain::Glow}),
            atlas.Add({Rgb(150, 110, 70), Grain::Wood})};
}

// The stance that the clips start from and also the one in which BuildDrunkard places the bottle,
// so a change to the right arm here moves the bottle with it.
Posture Ready()
{
    Posture p = Standing();
    p.Set(UpperArmR, -20, 0, -22).Set(ForearmR, -50).Set(UpperArmL, 5, 0, 24).Set(ForearmL, -20);
    p.Set(ThighL, -4, 0, 4).Set(ThighR, 4, 0, -4);
    return p;
}

Mesh BuildDrunkard(const Atlas& atlas, const Cells& c)
{
    // Filled by position, with the shirt cell given twice. Vest, nose, glass and cork are absent
    // because they colour the extra parts appended below.
    Look look{c.skin, c.shirt, c.shirt, c.trousers, c.boots, c.belt, c.hair, c.eyeWhite, c.eyeDark, c.mouth};
    look.belly = true;
    // No cover of hair from Body; the fringe and the stubble are added separately in the hair
    // cell.
    look.hairCover = 0.0f;
    Mesh mesh = Body(atlas, look);
    // An open vest over the belly, a fringe of hair, stubble and the red nose.
    mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.33f, 0.33f, 0.55f, 12, false), Translation({0, 1.36f, -0.04f})), c.vest), Chest));
    mesh.Append(Dome(atlas, c.hair, {0, 2.22f, -0.05f}, {0.25f, 0.16f, 0.24f}, 1.3f, Head));
    mesh.Append(Ball(atlas, c.nose, {0, 2.22f, 0.26f}, {0.065f, 0.06f, 0.06f}, Head, 4, 8));
    mesh.Append(Ball(atlas, c.hair, {0, 2.1f, 0.12f}, {0.19f, 0.09f, 0.13f}, Head, 4, 8));
    // The bottle in the right hand, neck up when he stands.
    const Posture ready = Ready();
    // Finds where a point just below the hand lies in the ready stance. The bottle is built
    // upright there, and Held takes the same posture to tie it to HandR; with a different posture
    // there, it would sit askew in the fist.
    const V3 hand = InPosture(ready, HandR, {0, -0.1f, 0.05f});
    // The three pieces stack without gaps, measured from the hand: body from -0.18 to 0.12,
    // shoulder to 0.22, cork to 0.36.
    Mesh bottle = atlas.Shaded(Placed(Cylinder(0.09f, 0.09f, 0.3f, 8), Translation(hand + V3{0, -0.18f, 0})), c.glass);
    bottle.Append(atlas.Shaded(Placed(Cylinder(0.09f, 0.035f, 0.1f, 8), Translation(hand + V3{0, 0.12f, 0})), c.glass));
    bottle.Append(atlas.Shaded(Placed(Cylinder(0.035f, 0.035f, 0.14f, 6), Translation(hand + V3{0, 0.22f, 0})), c.cork));
    mesh.Append(Held(std::move(bottle), ready, HandR));
    return mesh;
}

// Hips and thighs roll by opposite angles, so the legs stay upright under the swaying trunk. The
// chest also nods twice per loop, 12.566 being two full turns; whole turns keep the loop seamless.
Posture Idle(float phase)
{
    const float sway = std::sin(phase * 6.2831853f);
    Posture p = Ready();
    p.Add(Hips, 0, 0, 4 * sway).Add(Chest, 3 * std::sin(phase * 12.566f), 0, -5 * sway).Add(Head, 8 * std::sin(phase * 6.2831853f + 1.5f), 0, 6 * sway);
    // The arm term stays between -10 and 0, so the bottle arm only rises from its ready angle of
    // -20, to -30 at most.
    p.Add(UpperArmR, -10 * (0.5f + 0.5f * sway)).Add(ThighL, 0, 0, -4 * sway).Add(ThighR, 0, 0, -4 * sway);
    p.Shift({0.05f * sway, 0, 0});
    return p;
}

Posture Attack(float phase)
{
    Posture windUp = Ready();
    windUp.Set(UpperArmR, -170, 0, -30).Set(ForearmR, -40).Set(Chest, -10, 20).Set(Head, -6, -10);
    Posture smash = Ready();
    smash.Set(UpperArmR, -60, 0, 0).Set(ForearmR, -5).Set(Chest, 20, -20).Set(Spine, 10).Set(Head, 10);
    smash.Set(ThighR, -25).Set(ShinR, 25).Shift({0, -0.1f, 0.35f});
    return Through({{0.0f, Ready()}, {0.4f, windUp}, {0.58f, smash}, {0.75f, smash}, {1.0f, Ready()}}, phase);
}

// Ready stands at both ends, so the clip starts and finishes in the same stance; the blow peaks at
// 0.3.
Posture Hurt(float phase)
{
    Posture hit = Ready();
    hit.Set(Chest, -18, 0, 12).Set(Head, -22, 0, 14).Set(UpperArmL, -40, 0, 50).Set(UpperArmR, 0, 0, -50).Shift({-0.1f, 0, -0.2f});
    return Through({{0.0f, Ready()}, {0.3f, hit}, {1.0f, Ready()}}, phase);
}

// He staggers, then topples sideways and stays down from 0.8 on.
Posture Death(float phase)
{
    Posture wobble = Ready();
    wobble.Set(Hips, 0, 0, -12).Set(Chest, 0, 0, 14).Set(Head, 15, 0, 20).Set(ThighL, -20).Set(ShinL, 30);
    // Starts from the stagger, but all five bones bent there are set again below, so none of its
    // angles lingers in the fall.
    Posture down = wobble;
    down.Set(Hips, 0, 10, 86).Set(Chest, 0, 0, 0).Set(Head, 0, 0, 10).Set(UpperArmR, -20, 0, -80).Set(UpperArmL, 0, 0, 80);
    down.Set(ThighL, -30).Set(ShinL, 40).Set(ThighR, 10).shift = {-0.9f, -0.78f, 0};
    return Through({{0.0f, Ready()}, {0.3f, wobble}, {0.8f, down}, {1.0f, down}}, phase);
}

// No skeleton file is written here, because the clips run on the shared Skeleton().
void WriteDrunkard(const AssetContext& context)
{
    Atlas atlas;
    const Cells cells = AddMaterials(atlas);
    const FighterFiles files = FilesOf(Fighter::Drunkard);
    style::SaveTarga(context, files.texture, atlas.Paint(256, 9301), 256, 256, 24);
    WriteSceneMesh(context.dataDir / files.mesh, BuildDrunkard(atlas, cells));
    WriteFighterClips(context.dataDir, Fighter::Drunkard, Skeleton(), {Idle, Attack, Hurt, Death, 3.0f, 1.2f, 0.6f, 1.6f});
}

const AssetGenerator kDrunkard("visual.fighters.drunkard", &WriteDrunkard);
} // namespace
