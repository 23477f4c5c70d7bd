// The Forest: a clearing in the Elderwood at dusk, tall trunks all round, bushes and ferns of
// blended leaves (KZ_Leaves.tga, and KZ_Brown_Leaves.tga for the withered ones), glowing
// mushrooms, and misty tree lines on the sky.
#include "Generator.h"
#include "common/Noise.h"
#include "common/Parallel.h"
#include "common/Random.h"
#include "visual/SceneKit.h"
#include "visual/Staging.h"
#include "visual/Style.h"

#include <cmath>

namespace {
// The ground's edges in scene units. Ground() turns pixels into positions with them and
// WriteForest builds and maps the terrain with them, so the painted path and clearing lie where
// the scene expects them.
constexpr float kLeft = -25, kRight = 25, kBack = -32, kFront = 6;

// The floor rises to the sides, by 2.2 between 6 and 16 units from the middle, and to the back, by
// 2.5 between z -14 and -30. At x 11, halfway up the side, that gives 1.1. The bumps fade out near
// the middle, so the path stays flat: at x 0, z -8 the height is 0. Things placed in the scene ask
// here for their footing.
float GroundHeight(float x, float z)
{
    static const ValueNoise noise(11001);
    const float sides = 2.2f * SmoothStep(6.0f, 16.0f, std::abs(x));
    const float far = 2.5f * SmoothStep(-14.0f, -30.0f, z);
    return sides + far + 0.5f * (noise.Fractal(x / 6.0f, z / 6.0f, 3) - 0.5f) * SmoothStep(3.0f, 8.0f, std::abs(x) + std::max(0.0f, -z - 10));
}

Image Ground()
{
    constexpr int kSize = 1024;
    Image image(kSize, kSize);
    const ValueNoise noise(11002);
    FillAll(image, [&](float px, float py, float) {
        // The first row is the back of the scene and the last the front: pixel (512, 512) stands
        // for x 0, z -13.
        const float x = kLeft + px / kSize * (kRight - kLeft), z = kBack + py / kSize * (kFront - kBack);
        const float moss = noise.Fractal(px / 40.0f, py / 40.0f, 5);
        Color c = Mix(Rgb(54, 90, 40), Rgb(96, 130, 56), moss);
        c = Mix(c, Rgb(70, 60, 34), SmoothStep(0.6f, 0.75f, noise.Fractal(px / 90.0f + 7, py / 90.0f, 3)) * 0.6f);
        // The path through the clearing, from the player into the wood.
        const float pathX = 0.8f * std::sin(z * 0.15f);
        // Distance to the edge of the path, negative on it; the noise makes the edge ragged. The
        // next line blends path into moss from 0.3 inside to 0.5 outside.
        const float path = std::abs(x - pathX) - (2.2f + 0.4f * noise.At(px / 20.0f, py / 20.0f));
        c = Mix(Rgb(120, 96, 64), c, SmoothStep(-0.3f, 0.5f, path));
        // The clearing is lit, the wood around it dark.
        const float clearing = std::hypot(x / 9.0f, (z + 6) / 8.0f);
        // The clearing is an ellipse around x 0, z -6. Brightness is 1.1 in its inner part and
        // drops to 0.45 in the wood.
        c = Scaled(c, 0.45f + 0.65f * (1 - SmoothStep(0.6f, 1.6f, clearing)));
        c = Scaled(c, 0.85f + 0.3f * noise.Fractal(px / 4.0f, py / 4.0f, 2));
        // Mist in the distance.
        return Mix(c, Rgb(100, 110, 120), SmoothStep(-18.0f, -31.0f, z) * 0.7f);
    });
    Random random(11003);
    // Drawn after the ground is finished, so the darkness and the mist do not touch these flecks.
    for (int i = 0; i < 260; ++i) { // fallen leaves and flowers
        const float x = random.Range(0, kSize), y = random.Range(0, kSize);
        const int kind = random.Below(4);
        const Color color = kind == 0 ? Rgb(220, 210, 120) : kind == 1 ? Rgb(180, 90, 40) : kind == 2 ? Rgb(200, 120, 170) : Rgb(150, 110, 50);
        Fill(image, Ellipse(x, y, random.Range(1.5f, 3), random.Range(1, 2)), WithAlpha(color, 0.8f));
    }
    return image;
}

// Jagged pine tops along the sky, from height `y` (pixels) downwards.
void TreeLine(Image& image, float y, float jag, const Color& color, std::uint32_t seed)
{
    Random random(seed);
    // The outline starts in the lower left corner and ends in the lower right one, so everything
    // below the tops is filled.
    std::vector<Vec2> outline{{0, static_cast<float>(image.Height())}};
    for (float x = 0; x <= image.Width() + 12; x += random.Range(8, 18)) {
        const float top = y - random.Range(0, jag);
        // A notch before each top, lower by 0.6 of jag. With y 350 and jag 60, a top lies between
        // 290 and 350 and its notch 36 pixels below it.
        outline.push_back({x - 6, top + jag * 0.6f});
        outline.push_back({x, top});
    }
    outline.push_back({static_cast<float>(image.Width()), static_cast<float>(image.Height())});
    Fill(image, Polygon(outline), color);
}

Image Sky()
{
    Image image(1024, 512);
    FillAll(image, [](float x, float y, float) {
        const float t = y / 512.0f;
        Color c = Mix(Rgb(30, 50, 80), Rgb(220, 150, 120), std::pow(t, 1.6f));
        // The 1.4 flattens the glow: it reaches 300 pixels sideways but only about 214 up and
        // down.
        const float sun = std::hypot(x - 640, (y - 390) * 1.4f) / 300.0f;
        return Mix(c, Rgb(255, 220, 160), 0.6f * std::max(0.0f, 1 - sun));
    });
    // From far to near: each line is lower and darker than the one before and covers its foot.
    TreeLine(image, 350, 60, Rgb(120, 110, 120), 11101);
    TreeLine(image, 385, 70, Rgb(80, 80, 90), 11102);
    TreeLine(image, 430, 80, Rgb(44, 52, 56), 11103);
    return image;
}

// Leaf clusters with cut-out edges; the game draws them blended.
Image Leaves(const Color& light, const Color& dark, std::uint32_t seed)
{
    Image image(256, 256, WithAlpha(dark, 0));
    Random random(seed);
    for (int i = 0; i < 420; ++i) {
        // Denser towards the middle, thinning out to the edge.
        const float a = random.Range(0, 6.2831853f), r = std::sqrt(random.Unit()) * 116;
        const float x = 128 + std::cos(a) * r, y = 128 + std::sin(a) * r * 0.9f;
        const float turn = random.Range(0, 6.2831853f), length = random.Range(9, 16);
        const V3 d{std::cos(turn), std::sin(turn), 0};
        // A diamond along d, with corners at `length` to both ends and at 0.35 of it to the sides:
        // length 10 gives a leaf 20 pixels long and 7 wide.
        const Shape leaf = Polygon({{x - d.x * length, y - d.y * length}, {x - d.y * length * 0.35f, y + d.x * length * 0.35f},
                                    {x + d.x * length, y + d.y * length}, {x + d.y * length * 0.35f, y - d.x * length * 0.35f}});
        // The range of shades shrinks outwards, from the full mix in the middle to 0.4 of it at
        // the rim, so outer leaves are darker.
        const float shade = random.Range(0.0f, 1.0f) * (0.4f + 0.6f * (1 - r / 116));
        Fill(image, leaf, Mix(dark, light, shade));
    }
    return image;
}

// Atlas cell numbers, filled by position in WriteForest.
struct Props {
    int bark, darkBark, stone, mushroom, stalk, moss;
};

// The foot is sunk 0.3 into the ground, so no gap opens under the trunk on a slope. The generator
// comes by reference, so each tree continues its sequence and gets branches of its own.
Mesh Trunk(const Atlas& atlas, const Props& p, float x, float z, float radius, float height, Random& random)
{
    const float base = GroundHeight(x, z) - 0.3f;
    Mesh tree = atlas.Shaded(Placed(Cylinder(radius, radius * 0.55f, height, 10), Translation({x, base, z})), p.bark,
                             [height](const Vertex& v) { return v.position.y / height; });
    for (int i = 0; i < 4; ++i) { // roots
        const float a = random.Range(0, 6.2831853f);
        tree.Append(atlas.Shaded(Placed(Cylinder(radius * 0.5f, 0.02f, radius * 2.2f, 6),
                                        Translation({x, base + 0.5f, z}) * RotationY(a) * RotationZ(1.1f)),
                                 p.darkBark));
    }
    // Branches start between 45 and 80 percent of the height and lean about 52 degrees from
    // upright; on a trunk 10 high they start at 4.5 to 8 and are 3.5 long.
    for (int i = 0; i < 2; ++i) { // branches
        const float a = random.Range(0, 6.2831853f), h = base + height * random.Range(0.45f, 0.8f);
        tree.Append(atlas.Shaded(Placed(Cylinder(radius * 0.3f, 0.05f, height * 0.35f, 6),
                                        Translation({x, h, z}) * RotationY(a) * RotationZ(0.9f)),
                                 p.bark));
    }
    return tree;
}

// Registers the materials, writes the pictures, then assembles the scene. The order of the
// scene.Add calls counts, because the leaves are blended over what is already drawn.
void WriteForest(const AssetContext& context)
{
    Atlas atlas;
    const Props p{atlas.Add({Rgb(96, 76, 58), Grain::Wood}),  atlas.Add({Rgb(60, 46, 34), Grain::Wood}),
                  atlas.Add({Rgb(120, 124, 118), Grain::Stone}), atlas.Add({Rgb(120, 230, 255), Grain::Glow}),
                  atlas.Add({Rgb(220, 214, 190), Grain::Plain}), atlas.Add({Rgb(70, 110, 50), Grain::Fur})};
    // The atlas is complete before this point; one job paints it while the others make pictures of
    // their own.
    RunJobs({
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_ForestGround.tga", Ground(), 1024, 1024, 24); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_ForestSky.tga", Sky(), 1024, 512, 24); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_Leaves.tga", Leaves(Rgb(130, 190, 70), Rgb(30, 70, 30), 11201), 256, 256); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_Brown_Leaves.tga", Leaves(Rgb(230, 150, 60), Rgb(100, 50, 20), 11202), 256, 256); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_ForestProps.tga", atlas.Paint(256, 11301), 256, 256, 24); },
    });

    Scenery scene;
    // Both calls take the same four edges, which lays the picture exactly over the terrain.
    scene.Add(MapGround(Terrain(kLeft, kBack, kRight, kFront, 40, 30, GroundHeight), kLeft, kBack, kRight, kFront), "KZ_ForestGround.tga");
    // The sky stands on the terrain's back edge, 20 units wider on each side and starting below
    // the ground, so its borders stay out of sight.
    scene.Add(Wall(-45, -2, 45, 28, kBack), "KZ_ForestSky.tga");

    // Far bushes first: the trunks drawn after them hide them where they stand in front.
    Random random(11004);
    Mesh farBushes, brownBushes;
    // Every fourth bush is withered: 6 of the 22. The two kinds need separate meshes because they
    // use different pictures.
    for (int i = 0; i < 22; ++i) {
        const float x = random.Range(-20, 20), z = random.Range(-27, -13);
        const float size = random.Range(2.0f, 3.8f);
        (i % 4 == 0 ? brownBushes : farBushes).Append(Crossed({x, GroundHeight(x, z) - 0.2f, z}, size * 1.4f, size, random.Range(0, 3.14f)));
    }
    scene.Add(std::move(farBushes), "KZ_Leaves.tga");
    scene.Add(std::move(brownBushes), "KZ_Brown_Leaves.tga");

    Mesh props;
    // Position x and z, radius and height of each trunk. The crowns below read the same table, so
    // a tree moved here takes its leaves along.
    const float trees[][4] = {{-6.5f, -10.5f, 0.45f, 9},  {-10, -5, 0.6f, 10},  {-14, -15, 0.7f, 11}, {-4, -19, 0.5f, 9},
                              {7, -11, 0.5f, 9},         {11, -6, 0.65f, 10},   {15, -16, 0.7f, 11},  {4.5f, -20, 0.5f, 9},
                              {0, -26, 0.6f, 10},         {-9, -24, 0.5f, 9},    {10, -25, 0.55f, 9},  {-17, -8, 0.8f, 12},
                              {18, -9, 0.8f, 12}};
    for (const auto& t : trees)
        props.Append(Trunk(atlas, p, t[0], t[1], t[2], t[3], random));
    for (int i = 0; i < 10; ++i) { // mossy stones and glowing mushrooms
        const float x = random.Range(-11, 11), z = random.Range(-14, 1);
        // Keeps the fighting space and the path in front free. A skipped stone is not replaced, so
        // there may be fewer than ten.
        if (std::abs(x) < 4.5f && z > -10)
            continue;
        const float y = GroundHeight(x, z);
        // Centred on the ground, so about half of each stone is buried.
        props.Append(atlas.Shaded(Placed(Sphere(1, 5, 8), Translation({x, y, z}) * Scaling({random.Range(0.4f, 0.9f), random.Range(0.3f, 0.5f), random.Range(0.4f, 0.8f)})),
                                  i % 2 ? p.stone : p.moss));
        for (int k = 0; k < 3; ++k) {
            const V3 at{x + random.Range(-0.9f, 0.9f), y, z + random.Range(0.5f, 1.0f)};
            props.Append(atlas.Shaded(Placed(Cylinder(0.05f, 0.04f, 0.3f, 5), Translation(at)), p.stalk));
            // The flattened cap sits on top of the stalk, which is 0.3 high.
            props.Append(atlas.Shaded(Placed(Sphere(1, 3, 8), Translation(at + V3{0, 0.3f, 0}) * Scaling({0.18f, 0.1f, 0.18f})), p.mushroom));
        }
    }
    scene.Add(std::move(props), "KZ_ForestProps.tga");

    // Crowns overhead and ferns at the sides, nearest last: they cover what lies behind them.
    Mesh crowns, ferns;
    // Three crossed leaf pictures per tree, at 50, 70 and 90 percent of the trunk's height: 5, 7
    // and 9 above the ground for a trunk of 10.
    for (const auto& t : trees)
        for (int k = 0; k < 3; ++k) {
            const float y = GroundHeight(t[0], t[1]) + t[3] * (0.5f + 0.2f * k);
            crowns.Append(Crossed({t[0] + random.Range(-1, 1), y, t[1] + random.Range(-1, 1)}, 6, 4.5f, random.Range(0, 3.14f)));
        }
    // Ferns alternate between left and right and stay at least 6.5 from the middle, clear of the
    // path.
    for (int i = 0; i < 14; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const float x = side * random.Range(6.5f, 12), z = random.Range(-9, 2);
        ferns.Append(Crossed({x, GroundHeight(x, z) - 0.1f, z}, random.Range(2.0f, 3.0f), random.Range(1.2f, 1.8f), random.Range(0, 3.14f)));
    }
    // Crowns and ferns share a picture but are added separately, so that the ferns come last.
    scene.Add(std::move(crowns), "KZ_Leaves.tga");
    scene.Add(std::move(ferns), "KZ_Leaves.tga");
    // Comes after the last Add, since it writes what has been gathered.
    scene.Write(context, StagingOf("Forest").sceneFile);
}

const AssetGenerator kForest("visual.scenes.forest", &WriteForest);
} // namespace
