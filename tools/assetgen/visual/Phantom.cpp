// The Forest's enemy, the Phantom: a hooded wraith in a tattered robe, with long clawed hands
// and glowing eyes, no legs. A scene mesh skinned to the shared humanoid skeleton; the game
// draws it half transparent (its picture has no alpha, so the drawing colour's alpha shows)
// and lets it hover.
#include "Generator.h"
#include "visual/FighterClips.h"
#include "visual/Humanoid.h"
#include "visual/MeshFiles.h"
#include "visual/Style.h"

namespace {
using namespace human;

struct Cells {
    int skin, robe, robeDark, hood, eyes, claw, chain;
};

Cells AddMaterials(Atlas& atlas)
{
    // Pale and bright: the game draws the Phantom at half opacity over the forest.
    return {atlas.Add({Rgb(214, 236, 244), Grain::Skin}), atlas.Add({Rgb(176, 204, 232), Grain::Cloth}),
            atlas.Add({Rgb(130, 156, 200), Grain::Cloth}), atlas.Add({Rgb(150, 176, 216), Grain::Cloth}),
            atlas.Add({Rgb(160, 255, 210), Grain::Glow}), atlas.Add({Rgb(220, 226, 230), Grain::Metal, 0.5f}),
            atlas.Add({Rgb(130, 130, 140), Grain::Metal, 0.6f})};
}

Mesh BuildPhantom(const Atlas& atlas, const Cells& c)
{
    Look look{c.skin, c.robe, c.robe, c.robe, c.robeDark, c.chain, c.hood, c.eyes, c.eyes, c.robeDark};
    look.legs = false;
    look.hairCover = 0.0f;
    Mesh mesh = Body(atlas, look);
    mesh.Append(Robe(atlas, c.robeDark, 0.32f, 0.6f, 0.22f));
    // The hood hides the face but for the eyes.
    mesh.Append(Dome(atlas, c.hood, {0, 2.3f, -0.04f}, {0.31f, 0.34f, 0.31f}, 2.2f, Head));
    mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.34f, 0.3f, 0.25f, 12, false), Translation({0, 1.93f, -0.03f})), c.hood), Chest));
    for (float x : {0.09f, -0.09f})
        mesh.Append(Ball(atlas, c.eyes, {x, 2.3f, 0.23f}, {0.055f, 0.035f, 0.03f}, Head, 4, 8));
    // Long claws on both hands.
    for (int side = 0; side < 2; ++side) {
        const Bone hand = side == 0 ? HandL : HandR;
        for (int i = 0; i < 3; ++i) {
            const V3 root = Joint(hand) + V3{(i - 1) * 0.04f, -0.14f, 0.03f};
            mesh.Append(BoundTo(atlas.Shaded(Placed(Cylinder(0.02f, 0.0f, 0.22f, 4, false), Frame(root, {(i - 1) * 0.2f, -1, 0.4f})), c.claw), hand));
        }
    }
    return mesh;
}

Posture Ready()
{
    Posture p = Standing();
    p.Set(UpperArmR, -30, 0, -25).Set(ForearmR, -40).Set(UpperArmL, -30, 0, 25).Set(ForearmL, -40).Set(Chest, 10).Set(Head, 10);
    return p;
}

Posture Idle(float phase)
{
    const float drift = std::sin(phase * 6.2831853f);
    Posture p = Ready();
    p.Add(UpperArmR, 8 * drift, 0, -6 * drift).Add(UpperArmL, -8 * drift, 0, 6 * drift).Add(Head, 0, 12 * drift, 4 * drift);
    p.Add(ForearmR, 10 * std::sin(phase * 12.566f)).Add(ForearmL, -10 * std::sin(phase * 12.566f)).Add(Hips, 3 * drift);
    return p;
}

Posture Attack(float phase)
{
    Posture rear = Ready();
    rear.Set(UpperArmR, -160, 0, -40).Set(UpperArmL, -160, 0, 40).Set(ForearmR, -30).Set(ForearmL, -30).Set(Chest, -15).Set(Head, -15);
    rear.Shift({0, 0.15f, -0.1f});
    Posture lunge = Ready();
    lunge.Set(UpperArmR, -75, 20, -10).Set(UpperArmL, -75, -20, 10).Set(ForearmR, -5).Set(ForearmL, -5).Set(Chest, 25).Set(Head, 15);
    lunge.Shift({0, -0.1f, 0.5f});
    return Through({{0.0f, Ready()}, {0.35f, rear}, {0.55f, lunge}, {0.72f, lunge}, {1.0f, Ready()}}, phase);
}

Posture Hurt(float phase)
{
    Posture recoil = Ready();
    recoil.Set(Chest, -25, 15).Set(Head, -25, -15).Set(UpperArmR, -10, 0, -70).Set(UpperArmL, -10, 0, 70).Shift({0, 0.1f, -0.3f});
    return Through({{0.0f, Ready()}, {0.3f, recoil}, {1.0f, Ready()}}, phase);
}

Posture Death(float phase)
{
    Posture wail = Ready();
    wail.Set(UpperArmR, -170, 0, -20).Set(UpperArmL, -170, 0, 20).Set(Chest, -25).Set(Head, -35).Shift({0, 0.2f, 0});
    Posture sunk = Ready();
    sunk.Set(UpperArmR, 0, 0, -10).Set(UpperArmL, 0, 0, 10).Set(Chest, 40).Set(Spine, 20).Set(Head, 30).Shift({0, -0.9f, 0});
    return Through({{0.0f, Ready()}, {0.3f, wail}, {0.9f, sunk}, {1.0f, sunk}}, phase);
}

void WritePhantom(const AssetContext& context)
{
    Atlas atlas;
    const Cells cells = AddMaterials(atlas);
    const FighterFiles files = FilesOf(Fighter::Phantom);
    style::SaveTarga(context, files.texture, atlas.Paint(256, 9401), 256, 256, 24);
    WriteSceneMesh(context.dataDir / files.mesh, BuildPhantom(atlas, cells));
    WriteFighterClips(context.dataDir, Fighter::Phantom, Skeleton(), {Idle, Attack, Hurt, Death, 3.2f, 1.1f, 0.6f, 1.8f});
}

const AssetGenerator kPhantom("visual.fighters.phantom", &WritePhantom);
} // namespace
