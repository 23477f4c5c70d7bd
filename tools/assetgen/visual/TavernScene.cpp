// The Tavern: a timbered taproom with a fireplace, a bar with barrels, tables and stools, and
// a round rug where the battle is fought.
#include "Generator.h"
#include "common/Noise.h"
#include "common/Parallel.h"
#include "common/Random.h"
#include "visual/SceneKit.h"
#include "visual/Staging.h"
#include "visual/Style.h"

#include <cmath>

namespace {
// Extents of the room in the stage frame.
constexpr float kLeft = -12, kRight = 12, kBack = -15, kFront = 6, kHeight = 8;
// The light falloff, the stonework and the flame picture all take their x from here, so they move
// together. The shelves, window and banner painted on the back wall have fixed places and would
// not follow.
constexpr float kFireX = 5.0f;

// Warm light of the fire and the lanterns falling on a point of the room.
float Light(float x, float y, float z)
{
    // Both terms are 1 at their centre and fall with squared distance. The fire counts height at
    // half weight, and the room term is centred on (0, -6), not on the lantern meshes. At the foot
    // of the hearth (5, 0, -15) fire is 1 and room about 0.70, giving 0.35 + 0.35 + 0.45 = 1.15.
    // The result stays above 0.35 and never passes 1.3.
    const float fire = 1.0f / (1.0f + 0.02f * ((x - kFireX) * (x - kFireX) + y * y * 0.5f + (z - kBack) * (z - kBack)));
    const float room = 1.0f / (1.0f + 0.004f * (x * x + (z + 6) * (z + 6)));
    return 0.35f + 0.5f * room + 0.45f * fire;
}

// Lifts red by 8% and cuts blue by 15% on top of the brightness, and sets alpha to 1 whatever the
// input had.
Color Warm(const Color& c, float light) { return {c.r * light * 1.08f, c.g * light, c.b * light * 0.85f, 1}; }

// Paints the floor in room coordinates: column 0 is kLeft and row 0 is kBack. WriteTavern maps the
// ground mesh with the same extents, which is what puts the rug and the fire light in the right
// place.
Image Floor()
{
    constexpr int kSize = 512;
    Image image(kSize, kSize);
    const ValueNoise grain(10101);
    FillAll(image, [&](float px, float py, float) {
        const float x = kLeft + px / kSize * (kRight - kLeft), z = kBack + py / kSize * (kFront - kBack);
        // The 24 units of width hold 40 planks of 0.6. Adding 12 makes x start at 0, so the index
        // and the remainder below never go negative.
        const float plank = std::floor((x + 12) / 0.6f);
        const float across = std::fmod(x + 12, 0.6f) / 0.6f;
        // Board ends come every 4 units, moved on by 1.7 from one plank to the next so that
        // neighbouring joints do not line up. The 40 keeps the argument positive, since z goes
        // down to -15.
        const float joint = std::fmod(z + plank * 1.7f + 40, 4.0f);
        // Dividing by 3 across and 40 along stretches the noise into streaks that run with the
        // plank. The plank * 13 offset jumps to another part of the noise, so no streak crosses
        // into the next plank.
        Color wood = Scaled(Rgb(128, 82, 46), 0.75f + 0.4f * grain.Fractal(px / 3.0f + plank * 13, py / 40.0f, 3));
        // Each factor is 0 at one edge of the plank and 1 from 6% inwards, so their product
        // darkens both edges to 0.55.
        wood = Scaled(wood, 0.55f + 0.45f * SmoothStep(0.0f, 0.06f, across) * SmoothStep(0.0f, 0.06f, 1 - across));
        wood = Scaled(wood, 0.6f + 0.4f * SmoothStep(0.0f, 0.05f, joint));
        // The round rug of the battle.
        const float rug = std::hypot((x - 0.3f) / 5.2f, (z + 6.6f) / 2.8f);
        // Here rug is a normalised radius: 0 at the centre (0.3, -6.6) and 1 on an ellipse
        // reaching 5.2 units sideways and 2.8 in depth. The thin stripe lies at 0.79 to 0.85 and
        // the gold border starts at 0.9.
        if (rug < 1.0f) {
            const float ring = std::abs(rug - 0.82f);
            Color cloth = rug > 0.9f ? Rgb(200, 150, 60) : Rgb(140, 30, 30);
            if (ring < 0.03f)
                cloth = Rgb(220, 170, 70);
            cloth = Scaled(cloth, 0.9f + 0.15f * grain.At(px / 1.5f, py / 1.5f));
            // The last 3% of the radius fades into the planks, which avoids a jagged rim.
            wood = Mix(cloth, wood, SmoothStep(0.97f, 1.0f, rug));
        }
        // The light is painted into the picture, at floor height y = 0.
        return Warm(wood, Light(x, 0, z));
    });
    return image;
}

// Plaster between dark beams, panelling below, warm light from the fire.
Image TimberWall(int width, int height, float u0, float u1, std::uint32_t seed, bool back)
{
    // The picture covers u0..u1 along the wall and the full room height, with row 0 at kHeight.
    // The noise seed differs per wall so the plaster does not repeat.
    Image image(width, height);
    const ValueNoise noise(seed);
    FillAll(image, [&](float px, float py, float) {
        const float along = u0 + (u1 - u0) * px / width; // x (back wall) or z (side walls)
        const float y = kHeight * (1 - py / height);
        Color c = Scaled(Rgb(222, 200, 160), 0.85f + 0.2f * noise.Fractal(px / 20.0f, py / 20.0f, 4));
        if (y < 1.2f)
            c = Scaled(Rgb(96, 58, 32), 0.8f + 0.3f * noise.Fractal(px / 2.0f, py / 30.0f, 3) * (std::fmod(along + 12, 1.2f) > 0.05f ? 1.0f : 0.5f));
        // Distance from the middle of a 4-unit bay. Above 1.82 it leaves posts 0.36 wide centred
        // on multiples of 4, such as -8, -4 and 0. The 40 keeps fmod's argument positive for both
        // x and z.
        const float post = std::abs(std::fmod(along + 40, 4.0f) - 2.0f);
        if (post > 1.82f || std::abs(y - 4.3f) < 0.2f || std::abs(y - 1.25f) < 0.1f || y > 7.6f)
            c = Scaled(Rgb(70, 42, 24), 0.8f + 0.3f * noise.Fractal(px / 2.0f, py / 12.0f, 3));
        return Warm(c, back ? Light(along, y, kBack) : Light(u0 < 0 ? kLeft : kRight, y, along));
    });
    // Side walls end here. From this point on the horizontal axis is x, and the light can be taken
    // at kBack.
    if (!back)
        return image;
    // The inverse of the pixel mapping above, from room coordinates to pixels. With the 1024 x 512
    // back wall, (-12, 8) gives (0, 0) and (0, 4) gives (512, 256).
    auto at = [&](float x, float y) { return Vec2{(x - u0) / (u1 - u0) * width, (1 - y / kHeight) * height}; };
    // Shelves with bottles and plates between the posts left of the fireplace.
    Random random(seed + 1);
    // These centres are the middles of the bays between the posts at -12, -8, -4 and 0. A shelf
    // reaches 1.5 to each side, so it ends short of the posts.
    for (float shelfX : {-10.0f, -6.0f, -2.0f}) {
        for (float shelfY : {2.0f, 3.1f}) {
            const Vec2 a = at(shelfX - 1.5f, shelfY), b = at(shelfX + 1.5f, shelfY - 0.12f);
            Fill(image, RoundRect(a.x, a.y, b.x, b.y, 1), Warm(Rgb(90, 54, 28), Light(shelfX, shelfY, kBack)));
            // Bottles are 0.14 wide and the smallest step is 0.22, so they never overlap. The last
            // can stand just under 1.4 from the centre, which still leaves its edge on the board.
            for (float x = shelfX - 1.35f; x < shelfX + 1.4f; x += random.Range(0.22f, 0.4f)) {
                const float h = random.Range(0.35f, 0.6f);
                // The second draw happens only when the first is not 0, so a bottle's colour also
                // changes how many random numbers are used up before the next one.
                const Color glass = random.Below(3) == 0 ? Rgb(40, 110, 50) : (random.Below(2) ? Rgb(110, 60, 30) : Rgb(170, 160, 120));
                const Vec2 top = at(x - 0.07f, shelfY + h), bottom = at(x + 0.07f, shelfY);
                Fill(image, RoundRect(top.x, top.y, bottom.x, bottom.y, 3), Warm(glass, Light(x, shelfY, kBack) * 1.1f));
                // The neck is inset 2 pixels on each side of a body about 6 pixels wide. It
                // reaches 2 pixels down into the body so no gap shows between them.
                Fill(image, RoundRect(top.x + 2, top.y - 6, bottom.x - 2, top.y + 2, 1), Warm(Scaled(glass, 0.8f), Light(x, shelfY, kBack)));
            }
        }
    }
    // A window with the night outside, and a banner.
    const Vec2 w0 = at(-11.0f, 6.6f), w1 = at(-9.4f, 4.9f);
    // The frame goes first and the pane covers all but its 4-pixel border; the two crossing bars
    // come last. None of it passes through Warm, so the night keeps its cold colours beside the
    // firelit wall.
    Fill(image, RoundRect(w0.x - 4, w0.y - 4, w1.x + 4, w1.y + 4, 3), Rgb(50, 30, 16));
    Fill(image, RoundRect(w0.x, w0.y, w1.x, w1.y, 2), [](float, float y, float) { return Mix(Rgb(20, 30, 70), Rgb(60, 60, 110), y / 200.0f); });
    Fill(image, Segment({(w0.x + w1.x) / 2, w0.y}, {(w0.x + w1.x) / 2, w1.y}, 2), Rgb(50, 30, 16));
    Fill(image, Segment({w0.x, (w0.y + w1.y) / 2}, {w1.x, (w0.y + w1.y) / 2}, 2), Rgb(50, 30, 16));
    const Vec2 b0 = at(9.0f, 7.0f), b1 = at(10.6f, 4.6f);
    // The middle point of the lower edge lies 16 pixels higher than the corners, which cuts the
    // notch between the banner's two tails.
    Fill(image, Polygon({b0, {b1.x, b0.y}, {b1.x, b1.y}, {(b0.x + b1.x) / 2, b1.y - 16}, {b0.x, b1.y}}), Warm(Rgb(150, 30, 30), 1.1f));
    Fill(image, Star((b0.x + b1.x) / 2, (b0.y + b1.y) / 2, 18, 7, 5), Rgb(230, 180, 70));
    return image;
}

// Heat is the product of closeness to the centre line and closeness to the bottom, both disturbed
// by the same noise so the outline and the brightness flicker together. On the centre line at t =
// 0.25 with flicker 0.5, the result is 1 * (0.4 - 0.2 + 0.2) = 0.4: full orange, but no yellow
// yet.
Image Fire()
{
    Image image(256, 256);
    const ValueNoise noise(10301);
    FillAll(image, [&](float x, float y, float) {
        const float t = y / 256.0f; // 0 top .. 1 bottom
        const float flicker = noise.Fractal(x / 18.0f, y / 30.0f, 3);
        const float width = 0.15f + 0.35f * t + 0.15f * flicker;
        const float d = std::abs(x / 256.0f - 0.5f);
        const float heat = std::clamp((width - d) / width, 0.0f, 1.0f) * std::clamp(t * 1.6f - 0.2f + 0.4f * flicker, 0.0f, 1.0f);
        Color c = Mix(Rgb(30, 12, 6), Rgb(220, 70, 20), SmoothStep(0.0f, 0.4f, heat));
        c = Mix(c, Rgb(255, 220, 120), SmoothStep(0.5f, 0.9f, heat));
        return c;
    });
    // Logs at the bottom.
    for (int i = 0; i < 3; ++i)
        Fill(image, RoundRect(30.0f + i * 60, 220.0f - (i % 2) * 10, 110.0f + i * 60, 244.0f - (i % 2) * 10, 10), Rgb(60, 34, 18));
    return image;
}

// Atlas cell numbers, one per material. WriteTavern fills them by position, so a new field needs
// its atlas.Add at the same place in that list.
struct Props {
    int darkWood, lightWood, stone, iron, cloth, greenGlass, brownGlass, brass, glow, ale, hay;
};

// Here `at` is the centre of the cylinder's foot, while Block takes the centre of the whole box.
// Mixing the two up sinks or lifts a prop by half its height.
Mesh Round(const Atlas& atlas, int cell, V3 at, float radius, float height, int sides = 14)
{
    return atlas.Shaded(Placed(Cylinder(radius, radius, height, sides), Translation(at)), cell);
}

// The turn is applied before the move, so the box turns about its own centre.
Mesh Block(const Atlas& atlas, int cell, V3 centre, V3 size, float turn = 0)
{
    return atlas.Shaded(Placed(Box(size), Translation(centre) * RotationY(turn)), cell);
}

// Two tapered halves meet at the belly, 0.7 up. For a lying barrel the transforms apply from right
// to left: centre it on the origin, tip it a quarter turn so it lies along x, then lift its axis
// 0.55 above `at`.
Mesh Barrel(const Atlas& atlas, const Props& p, V3 at, bool lying = false)
{
    Mesh barrel;
    const M4 place = lying ? Translation(at + V3{0, 0.55f, 0}) * RotationZ(1.5707964f) * Translation({0, -0.7f, 0}) : Translation(at);
    barrel.Append(atlas.Shaded(Placed(Cylinder(0.5f, 0.58f, 0.7f, 14), place), p.lightWood));
    barrel.Append(atlas.Shaded(Placed(Cylinder(0.58f, 0.5f, 0.7f, 14), place * Translation({0, 0.7f, 0})), p.lightWood));
    // The middle hoop is 0.03 wider, because the belly of 0.58 would hide one of 0.56. Comparing y
    // exactly works since both sides are the same literal.
    for (float y : {0.15f, 0.65f, 1.25f})
        barrel.Append(atlas.Shaded(Placed(Cylinder(0.56f + (y == 0.65f ? 0.03f : 0), 0.56f + (y == 0.65f ? 0.03f : 0), 0.08f, 14, false), place * Translation({0, y, 0})), p.iron));
    return barrel;
}

// The generator is passed by reference and moves on with each table, so every table gets its own
// stools and mugs. Adding a table early in the list changes those after it.
Mesh Table(const Atlas& atlas, const Props& p, V3 at, Random& random)
{
    Mesh table;
    table.Append(Round(atlas, p.lightWood, at + V3{0, 0.78f, 0}, 0.9f, 0.1f, 16));
    table.Append(Round(atlas, p.darkWood, at, 0.12f, 0.8f, 8));
    table.Append(Round(atlas, p.darkWood, at, 0.45f, 0.06f, 10));
    for (int i = 0; i < 3; ++i) {
        const float a = random.Range(0, 6.28f);
        // Stools stand 1.3 from the centre with a radius of 0.3, so their inner edge at 1.0 clears
        // the table top's 0.9.
        table.Append(Round(atlas, p.lightWood, at + V3{std::cos(a) * 1.3f, 0.42f, std::sin(a) * 1.3f}, 0.3f, 0.07f, 10));
        table.Append(Round(atlas, p.darkWood, at + V3{std::cos(a) * 1.3f, 0, std::sin(a) * 1.3f}, 0.06f, 0.42f, 6));
    }
    for (int i = 0; i < 2; ++i) {
        // The height is the top's foot plus its thickness, 0.78 + 0.1. Even at a corner offset of
        // (0.5, 0.5) the mug reaches about 0.81 from the centre and stays on the table.
        const V3 mug = at + V3{random.Range(-0.5f, 0.5f), 0.88f, random.Range(-0.5f, 0.5f)};
        table.Append(Round(atlas, p.brass, mug, 0.1f, 0.22f, 8));
        table.Append(Round(atlas, p.ale, mug + V3{0, 0.22f, 0}, 0.09f, 0.03f, 8));
    }
    return table;
}

// The pillars' inner faces are at 1.5 either side of kFireX, the hearth slab's top is at 0.2 and
// the lintel's underside at 2.75. WriteTavern's flame picture has exactly these bounds, so a
// change here must be made there too.
Mesh Fireplace(const Atlas& atlas, const Props& p)
{
    Mesh fire;
    const float z = kBack + 0.5f;
    fire.Append(Block(atlas, p.stone, {kFireX - 1.9f, 1.4f, z}, {0.8f, 2.8f, 1.0f}));
    fire.Append(Block(atlas, p.stone, {kFireX + 1.9f, 1.4f, z}, {0.8f, 2.8f, 1.0f}));
    fire.Append(Block(atlas, p.stone, {kFireX, 3.0f, z}, {4.6f, 0.5f, 1.1f}));
    fire.Append(Block(atlas, p.darkWood, {kFireX, 3.3f, z + 0.1f}, {5.0f, 0.15f, 1.3f}));
    fire.Append(Block(atlas, p.stone, {kFireX, 5.8f, z - 0.2f}, {3.6f, 5.0f, 0.6f}));
    fire.Append(Block(atlas, p.stone, {kFireX, 0.1f, z + 0.3f}, {4.8f, 0.2f, 1.6f}));
    // The irons start at kBack + 0.4, the plane of the flame picture, and stand in front of it.
    for (float x : {-0.5f, 0.5f})
        fire.Append(Block(atlas, p.iron, {kFireX + x, 0.35f, z + 0.2f}, {0.08f, 0.5f, 0.6f}));
    return fire;
}

// The slab's top is at 1.14 + 0.05 = 1.19, the height at which the vessels stand. Its own
// generator keeps them unchanged when the tables change.
Mesh Bar(const Atlas& atlas, const Props& p)
{
    Mesh bar;
    bar.Append(Block(atlas, p.darkWood, {-7.8f, 0.55f, -11.0f}, {5.0f, 1.1f, 0.9f}));
    bar.Append(Block(atlas, p.lightWood, {-7.8f, 1.14f, -11.0f}, {5.3f, 0.1f, 1.1f}));
    Random random(10401);
    for (int i = 0; i < 6; ++i) {
        const V3 at{-10.0f + i * 0.8f + random.Range(-0.1f, 0.1f), 1.19f, -11.0f + random.Range(-0.2f, 0.2f)};
        // Even places get a brass mug and odd ones a bottle: green at 1 and 5, brown at 3.
        if (i % 2)
            bar.Append(Round(atlas, i % 4 == 1 ? p.greenGlass : p.brownGlass, at, 0.09f, 0.4f, 8));
        else
            bar.Append(Round(atlas, p.brass, at, 0.1f, 0.22f, 8));
    }
    return bar;
}

// Here `at` is the centre of the glowing box. The rod runs from there to 2 units above, and the
// four-sided cone makes a pyramid roof on the box's top at 0.2.
Mesh Lantern(const Atlas& atlas, const Props& p, V3 at)
{
    Mesh lantern;
    lantern.Append(Block(atlas, p.iron, at + V3{0, 1.0f, 0}, {0.04f, 2.0f, 0.04f}));
    lantern.Append(Block(atlas, p.glow, at, {0.3f, 0.4f, 0.3f}));
    lantern.Append(atlas.Shaded(Placed(Cylinder(0.26f, 0.0f, 0.2f, 4), Translation(at + V3{0, 0.2f, 0})), p.iron));
    return lantern;
}

// Materials are registered first, because both painting the atlas and shading the props need their
// cells. The pictures are then saved, and the meshes added under the same bare file names.
void WriteTavern(const AssetContext& context)
{
    Atlas atlas;
    // Braces evaluate from left to right, so the cells are handed out in the order of the fields
    // of Props.
    const Props p{atlas.Add({Rgb(84, 50, 26), Grain::Wood}),      atlas.Add({Rgb(150, 100, 56), Grain::Wood}),
                  atlas.Add({Rgb(130, 120, 110), Grain::Stone}),  atlas.Add({Rgb(70, 70, 76), Grain::Metal, 0.4f}),
                  atlas.Add({Rgb(150, 40, 36), Grain::Cloth}),    atlas.Add({Rgb(50, 130, 60), Grain::Glow}),
                  atlas.Add({Rgb(130, 70, 30), Grain::Glow}),     atlas.Add({Rgb(200, 150, 70), Grain::Metal, 0.7f}),
                  atlas.Add({Rgb(255, 200, 100), Grain::Glow}),   atlas.Add({Rgb(250, 240, 210), Grain::Plain}),
                  atlas.Add({Rgb(200, 170, 90), Grain::Fur})};
    // Each job builds its own picture and only one touches the atlas, so their order does not
    // matter. No cell may be added while they run.
    RunJobs({
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_TavernFloor.tga", Floor(), 512, 512, 24); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_TavernWall.tga", TimberWall(1024, 512, kLeft, kRight, 10201, true), 1024, 512, 24); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_TavernSideLeft.tga", TimberWall(512, 256, kBack, kFront, 10202, false), 512, 256, 24); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_TavernSideRight.tga", TimberWall(512, 256, kBack, kFront, 10203, false).FlippedHorizontally(), 512, 256, 24); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_TavernFire.tga", Fire(), 256, 256, 24); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/KZ_TavernProps.tga", atlas.Paint(256, 10501), 256, 256, 24); },
    });

    Scenery scene;
    scene.Add(MapGround(Terrain(kLeft, kBack, kRight, kFront, 8, 8, [](float, float) { return 0.0f; }), kLeft, kBack, kRight, kFront), "KZ_TavernFloor.tga");
    scene.Add(Wall(kLeft, 0, kRight, kHeight, kBack), "KZ_TavernWall.tga");
    scene.Add(SideWall(kLeft, kBack, kFront, 0, kHeight, true), "KZ_TavernSideLeft.tga");
    scene.Add(Flipped(SideWall(kRight, kBack, kFront, 0, kHeight, true)), "KZ_TavernSideRight.tga");
    scene.Add(Wall(kFireX - 1.5f, 0.2f, kFireX + 1.5f, 2.75f, kBack + 0.4f), "KZ_TavernFire.tga");
    // All props share one atlas picture, so they are gathered into a single mesh and added once.
    Mesh props = Fireplace(atlas, p);
    props.Append(Bar(atlas, p));
    Random random(10402);
    // Each spot keeps its table clear of the painted rug, even with the stools reaching 1.6 from
    // its centre.
    for (V3 at : {V3{-6.5f, 0, -3.5f}, V3{7.0f, 0, -4.0f}, V3{-1.5f, 0, -12.0f}, V3{9.5f, 0, -9.0f}})
        props.Append(Table(atlas, p, at, random));
    for (V3 at : {V3{-9.5f, 0, -13.6f}, V3{-8.3f, 0, -13.8f}, V3{-10.6f, 0, -12.8f}, V3{10.4f, 0, -13.4f}, V3{9.2f, 0, -13.9f}})
        props.Append(Barrel(atlas, p, at));
    props.Append(Barrel(atlas, p, {-9.0f, 1.25f, -13.6f}, true));
    props.Append(Barrel(atlas, p, {10.0f, 0, -11.8f}, true));
    for (V3 at : {V3{-3.5f, 3.2f, -9.0f}, V3{3.5f, 3.4f, -9.5f}, V3{-8.0f, 3.0f, -6.0f}, V3{8.5f, 3.0f, -6.5f}})
        props.Append(Lantern(atlas, p, at));
    // Each beam is 24 long and centred on x = 0, so it spans exactly from kLeft to kRight.
    for (float z : {-13.0f, -8.0f, -3.0f}) // ceiling beams
        props.Append(Block(atlas, p.darkWood, {0, 5.2f, z}, {24.0f, 0.5f, 0.5f}));
    scene.Add(std::move(props), "KZ_TavernProps.tga");
    scene.Write(context, StagingOf("Tavern").sceneFile);
}

const AssetGenerator kTavern("visual.scenes.tavern", &WriteTavern);
} // namespace
