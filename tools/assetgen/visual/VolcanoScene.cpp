// The Volcano: black rock cracked with glowing seams at the foot of the burning mountain, a
// river of lava behind the Dragon, spires of rock and obsidian crystals, a sky of smoke.
#include "Generator.h"
#include "common/Noise.h"
#include "common/Parallel.h"
#include "common/Random.h"
#include "visual/SceneKit.h"
#include "visual/Staging.h"
#include "visual/Style.h"

#include <cmath>

namespace {
// Paints the ground, sky, lava and prop pictures of the level, then builds the meshes that wear
// them and writes both out. One height function shapes the terrain and also gives the props their
// footing, so spires, boulders and bones follow any change to the land. The river limits are
// shared in the same way by the trench, the light painted on the ground and the lava surface.
// Pictures and meshes meet only through file names and the common ground extents, which have to
// agree on both sides.
constexpr float kLeft = -25, kRight = 25, kBack = -30, kFront = 6;
// The near bank has the larger z, because -z leads away from the player. Code that takes the width
// or runs from bank to bank relies on this order.
constexpr float kRiverNear = -10.5f, kRiverFar = -14.5f;

// Height of the land at a stage position, used for the terrain mesh and again for each prop
// standing on it. The noise is built once, on the first call, and kept for all later ones.
float GroundHeight(float x, float z)
{
    static const ValueNoise noise(12001);
    // Both steps have their edges reversed, so they rise as z falls. The first goes from 0 to 1
    // between -9.5 and -11, the second between -14 and -15.5. Their difference is 1 only in the
    // channel: at z = -12.5 the bed lies at -0.8, and at z = -20 the two cancel out.
    const float river = -0.8f * (SmoothStep(kRiverNear + 1, kRiverNear - 0.5f, z) - SmoothStep(kRiverFar + 0.5f, kRiverFar - 1, z));
    // The land climbs by 2.5 towards the left and right edges and by another 3 towards the back.
    const float sides = 2.5f * SmoothStep(7.0f, 17.0f, std::abs(x)) + 3.0f * SmoothStep(-17.0f, -29.0f, z);
    // The bumps fade out where the last argument is below 4, which keeps the fighting ground
    // level. At x = 3, z = -5 it is 3 + 0, so the height is exactly 0; the bumps reach full
    // strength at 9.
    return river + sides + 0.6f * (noise.Fractal(x / 5.0f, z / 5.0f, 3) - 0.5f) * SmoothStep(4.0f, 9.0f, std::abs(x) + std::max(0.0f, -z - 9));
}

// Row 0 is kBack, matching the way the terrain is mapped in WriteVolcano. Only z is needed in
// stage units; the rock and the seams are patterned in pixels.
Image Ground()
{
    constexpr int kSize = 1024;
    Image image(kSize, kSize);
    const ValueNoise noise(12002);
    FillAll(image, [&](float px, float py, float) {
        const float z = kBack + py / kSize * (kFront - kBack);
        Color c = Mix(Rgb(34, 28, 30), Rgb(84, 66, 60), noise.Fractal(px / 30.0f, py / 30.0f, 5));
        // Glowing seams where two noise fields meet.
        const float seam = std::abs(noise.Fractal(px / 70.0f + 3, py / 70.0f, 4) - 0.5f);
        // Taking the distance of the noise from 0.5 turns its mid-level contour into thin winding
        // lines. This is the bright core; the next line adds a wider, weaker halo that ends at
        // 0.05.
        c = Mix(c, Rgb(240, 90, 24), (1 - SmoothStep(0.004f, 0.015f, seam)) * 0.7f);
        c = Mix(c, Rgb(150, 40, 10), (1 - SmoothStep(0.02f, 0.05f, seam)) * 0.35f);
        // Lava light from the river and the mountain.
        const float glow = 1 - SmoothStep(0.0f, 6.0f, std::abs(z - (kRiverNear + kRiverFar) * 0.5f));
        // The glow is strongest on the river's middle line, z = -12.5, and gone 6 units to either
        // side.
        c = Mix(c, Rgb(200, 80, 30), glow * 0.35f);
        return Mix(c, Rgb(90, 40, 30), SmoothStep(-18.0f, -29.0f, z) * 0.6f);
    });
    return image;
}

// Painted from back to front: sky and smoke, the far ridge, the mountain, its crater and streams,
// and the plume last. Later fills cover earlier ones, so the order matters.
Image Sky()
{
    Image image(1024, 512);
    const ValueNoise noise(12101);
    FillAll(image, [&](float x, float y, float) {
        const float t = y / 512.0f;
        // The power holds the dark upper colour longer; halfway down, only about 38% of the orange
        // is mixed in.
        Color c = Mix(Rgb(40, 14, 14), Rgb(200, 70, 30), std::pow(t, 1.4f));
        const float smoke = noise.Fractal(x / 120.0f, y / 60.0f, 5);
        return Mix(c, Rgb(60, 40, 40), SmoothStep(0.45f, 0.75f, smoke) * (1 - t * 0.5f));
    });
    // The burning mountain with its lava streams, and a farther ridge.
    Fill(image, Polygon({{0, 430}, {120, 380}, {260, 410}, {380, 360}, {520, 420}, {700, 390}, {860, 410}, {1024, 370}, {1024, 512}, {0, 512}}),
         Rgb(70, 30, 28));
    const Shape mountain = Polygon({{420, 512}, {610, 180}, {700, 180}, {900, 512}});
    // The slopes split at x = 655, the middle of the crater, with the left side lighter.
    Fill(image, mountain, [](float x, float, float) { return x < 655 ? Rgb(60, 30, 30) : Rgb(36, 18, 20); });
    Glow(image, Ellipse(655, 180, 50, 12), 40, {1, 0.5f, 0.1f, 0.9f});
    Fill(image, Ellipse(655, 182, 44, 8), Rgb(255, 170, 60));
    Random random(12102);
    for (int i = 0; i < 5; ++i) {
        std::vector<Vec2> stream{{630.0f + i * 12, 186}};
        // Each step goes 40 rows down and drifts by (i - 2) * 6 plus a random part. The outer
        // streams therefore fan out while the middle one wanders about straight down. The last
        // point is at row 466, above the picture's lower edge.
        for (int k = 1; k < 8; ++k)
            stream.push_back({stream.back().x + random.Range(-12, 12) + (i - 2) * 6, 186 + k * 40.0f});
        // Eight points give seven segments, thinning from 3.5 to 1.7 on the way down.
        for (size_t k = 0; k + 1 < stream.size(); ++k)
            Fill(image, Segment(stream[k], stream[k + 1], 3.5f - k * 0.3f), Rgb(255, 120, 30));
    }
    for (int i = 0; i < 8; ++i) // the plume
        Fill(image, Circle(655 + i * 14.0f + random.Range(-10, 10), 150 - i * 18.0f, 30 + i * 8.0f), Rgb(50, 34, 34, 0.7f));
    return image;
}

// The 8 given to the noise equals the 256 / 32 noise cells across the picture, so that it can
// repeat along the river without a seam. A new size or divisor needs a matching number.
Image Lava()
{
    Image image(256, 256);
    const ValueNoise noise(12201, 8);
    FillAll(image, [&](float x, float y, float) {
        const float heat = noise.Fractal(x / 32.0f, y / 32.0f, 4);
        Color c = Mix(Rgb(160, 30, 10), Rgb(255, 140, 30), SmoothStep(0.3f, 0.6f, heat));
        c = Mix(c, Rgb(255, 240, 150), SmoothStep(0.62f, 0.8f, heat));
        // Reversed edges again: crust starts to show below a heat of 0.25 and is complete at 0.15.
        return Mix(c, Rgb(60, 20, 16), SmoothStep(0.25f, 0.15f, heat));
    });
    return image;
}

// The atlas cells must all exist before the jobs start, since one of them paints the atlas.
void WriteVolcano(const AssetContext& context)
{
    Atlas atlas;
    const int rock = atlas.Add({Rgb(70, 56, 54), Grain::Stone}), redRock = atlas.Add({Rgb(120, 60, 44), Grain::Stone});
    const int obsidian = atlas.Add({Rgb(150, 70, 230), Grain::Glow}), bone = atlas.Add({Rgb(226, 214, 190), Grain::Plain});
    const int ember = atlas.Add({Rgb(255, 120, 30), Grain::Glow});
    RunJobs({
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_VolcanoGround.tga", Ground(), 1024, 1024, 24); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_VolcanoSky.tga", Sky(), 1024, 512, 24); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_Lava.tga", Lava(), 256, 256, 24); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_VolcanoProps.tga", atlas.Paint(256, 12301), 256, 256, 24); },
    });

    Scenery scene;
    scene.Add(MapGround(Terrain(kLeft, kBack, kRight, kFront, 40, 36, GroundHeight), kLeft, kBack, kRight, kFront), "KZ_VolcanoGround.tga");
    // The sky is 20 units wider than the ground on each side and starts below it, so its edges
    // stay out of the way.
    scene.Add(Wall(-45, -2, 45, 28, kBack), "KZ_VolcanoSky.tga");
    // The lava river, its picture repeated along it.
    Mesh river = Placed(Quad(50, kRiverNear - kRiverFar + 1), Translation({0, -0.2f, (kRiverNear + kRiverFar) * 0.5f}) * RotationX(-1.5707964f));
    // This has to follow the placing, because it reads stage positions: the picture repeats every
    // 4 units, 12.5 times over the length of 50. The surface runs from z = -15 to -10, where the
    // banks, before bumps, are at about -0.21, so its edges at -0.2 meet the ground.
    river = Mapped(std::move(river), [](Vertex& v) {
        v.u = v.position.x / 4.0f;
        v.v = v.position.z / 4.0f;
    });
    scene.Add(std::move(river), "KZ_Lava.tga");

    Mesh props;
    Random random(12002);
    for (int i = 0; i < 18; ++i) { // spires along the sides and beyond the river
        const float side = i % 2 ? 1.0f : -1.0f;
        // The first 12 spires alternate between left and right and stay at least 6.5 from the
        // middle. The last 6 may stand anywhere across the middle, since their z keeps them behind
        // the river.
        const float x = i < 12 ? side * random.Range(6.5f, 16) : random.Range(-14, 14);
        const float z = i < 12 ? random.Range(-20, 2) : random.Range(-22, -16);
        const float h = random.Range(2.0f, 5.5f), r = random.Range(0.5f, 1.2f);
        // The foot is sunk by 0.3 so that the tilt does not lift one side of it off the ground.
        props.Append(atlas.Shaded(Placed(Cylinder(r, r * 0.15f, h, 7), Translation({x, GroundHeight(x, z) - 0.3f, z}) * RotationY(random.Range(0, 3.0f)) *
                                                                           RotationZ(random.Range(-0.15f, 0.15f))),
                                  i % 3 ? rock : redRock, [h](const Vertex& v) { return v.position.y / h; }));
    }
    for (int i = 0; i < 14; ++i) { // boulders and crystal clusters
        const float x = random.Range(-12, 12), z = random.Range(-10, 2);
        // Keeps the fighting ground free. A rejected place is not drawn again, so fewer than 14
        // boulders may result.
        if (std::abs(x) < 5 && z > -9.5f)
            continue;
        const float y = GroundHeight(x, z);
        // The sphere's centre is at ground level, so about half of the boulder is buried.
        props.Append(atlas.Shaded(Placed(Sphere(1, 5, 8), Translation({x, y, z}) * Scaling({random.Range(0.4f, 1.0f), random.Range(0.3f, 0.6f), random.Range(0.4f, 0.9f)})), rock));
        // Four spikes spread out in front of the boulder, standing at the boulder's ground height
        // rather than at their own.
        for (int k = 0; k < 4; ++k)
            props.Append(atlas.Shaded(Placed(Cylinder(0.12f, 0.0f, random.Range(0.5f, 1.1f), 5),
                                             Translation({x + random.Range(-0.6f, 0.6f), y, z + 0.6f}) * RotationZ(random.Range(-0.5f, 0.5f)) *
                                                 RotationX(random.Range(-0.4f, 0.4f))),
                                      obsidian));
    }
    for (int i = 0; i < 5; ++i) { // bones of those who came before, and embers
        const float x = random.Range(-6, 6), z = random.Range(-10, -3);
        if (std::abs(x) < 3.5f)
            continue;
        // A tilt of 1.45 radians, about 83 degrees, lays the bone almost flat.
        props.Append(atlas.Shaded(Placed(Cylinder(0.06f, 0.05f, 0.9f, 5), Translation({x, GroundHeight(x, z) + 0.05f, z}) * RotationZ(1.45f) * RotationX(random.Range(0, 3.0f))), bone));
        props.Append(atlas.Shaded(Placed(Sphere(0.12f, 3, 6), Translation({x + 0.5f, GroundHeight(x, z) + 0.05f, z + 0.3f})), ember));
    }
    scene.Add(std::move(props), "KZ_VolcanoProps.tga");
    scene.Write(context, StagingOf("Volcano").sceneFile);
}

const AssetGenerator kVolcano("visual.scenes.volcano", &WriteVolcano);
} // namespace
