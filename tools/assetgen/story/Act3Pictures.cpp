// Act three: Ember Peak from afar, the party below its smoking top, and the Dragon on its
// throne inside.
#include "common/Noise.h"
#include "common/Random.h"
#include "story/Figures.h"
#include "story/IllustrationPainters.h"
#include "story/Scenery.h"

#include <cmath>

namespace story {
namespace {

// Paints the Ember Peak pictures. The title and the party's view put embers and EmberPeak over
// this sky, and the throne picture starts from PaintDragonCave instead. Work goes from back to
// front, so the cave comes before the Dragon and the ledge after it. Embers precede the mountain
// and are covered where it stands. PaintDragonCave and PaintCaveLedge are separate so that a
// subject can be painted between them.
void FireSky(Image& image)
{
    Sky(image, {{0.0f, Rgb(28, 10, 14)}, {0.4f, Rgb(96, 26, 22)}, {0.72f, Rgb(220, 88, 40)}, {1.0f, Rgb(240, 130, 60)}});
}

void Embers(Image& image, std::uint32_t seed, int count, float top, float bottom)
{
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        const float x = random.Range(0, static_cast<float>(kPictureWidth)), y = random.Range(top, bottom);
        Fill(image, Circle(x, y, random.Range(1.0f, 2.6f)), Rgb(255, random.Below(120) + 120, 60, random.Range(0.5f, 1.0f)));
    }
}

// The volcano with its glowing crater, lava running down its flanks and smoke above.
void EmberPeak(Image& image, float cx, float baseY, float halfWidth, float height)
{
    // The crater's half width is 0.14 of the mountain's: 430 gives about 60.
    const float topY = baseY - height, top = halfWidth * 0.14f;
    // Smoke starts 10 pixels below the top and is painted first, so the mountain covers its foot.
    Smoke(image, cx, topY + 10, height * 0.75f, halfWidth * 0.2f, Rgb(46, 28, 30, 0.85f), 61);
    Mountain(image, cx, baseY, halfWidth, height, top, Rgb(62, 32, 30));
    Light(image, cx, topY + 6, halfWidth * 0.5f, Rgb(255, 110, 30), 0.7f);
    Fill(image, Ellipse(cx, topY + 4, top, top * 0.18f), Rgb(255, 170, 60));
    // Each flow holds its sideways drift, its length as a share of the height, and its thickness.
    // With cx 512, base 640, half width 430 and height 360, the first starts near x 476 and ends
    // near x 321 at y 610, before the sideways sway of up to 14 pixels.
    const float flows[][3] = {{-0.6f, 0.9f, 0.7f}, {0.3f, 0.6f, 0.5f}, {0.9f, 0.4f, 0.35f}};
    for (const auto& flow : flows) {
        const float startX = cx + top * flow[0];
        std::vector<Vec2> path;
        for (int i = 0; i <= 8; ++i) {
            const float t = i / 8.0f;
            path.push_back({startX + flow[0] * halfWidth * 0.6f * t + std::sin(t * 7 + flow[1] * 5) * 14, topY + 6 + height * flow[1] * t});
        }
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            // The stream thins on its way down: the first flow goes from 6.35 in the first piece
            // to about 4.16 in the eighth.
            const Shape piece = Segment(path[i], path[i + 1], 5.5f * flow[2] + 2.5f * (1 - i / 8.0f));
            Glow(image, piece, 8, Rgb(255, 110, 30, 0.5f));
            Fill(image, piece, Rgb(255, 150 + 10 * static_cast<int>(i), 50));
        }
    }
}

// The second figure is placed relative to the first: at height 200 it stands 90 pixels to the
// right, 2 lower and is 190 tall.
void Party(Image& image, float x, float baseY, float height)
{
    DrawWedge(image, {x, baseY, height, false});
    DrawMervin(image, {x + height * 0.45f, baseY + 2, height * 0.95f, false});
}

} // namespace

void PaintDragonCave(Image& image, float brightness)
{
    const ValueNoise rock(71);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const float n = rock.Fractal(x / 120.0f, y / 90.0f, 5);
            // Warmth grows downwards, towards the lava: at brightness 0.8 it is 0.28 in the top
            // row and nearly 0.8 in the bottom one. The clamp keeps the mix weight within 0 to 1.
            const float warmth = brightness * (0.35f + 0.65f * y / image.Height());
            image.At(x, y) = Mix(Rgb(34, 18, 18), Rgb(120, 50, 30), std::clamp(n * warmth * 1.4f, 0.0f, 1.0f));
        }
    Random random(72);
    // Steps of at least 50 against a base 44 wide keep the stalactites from touching. They start
    // at y = -2 so that no gap shows along the top.
    for (float x = 0; x < kPictureWidth; x += random.Range(50, 110)) {
        const float length = random.Range(40, 150);
        Fill(image, Polygon({{x - 22, -2}, {x, length}, {x + 22, -2}}), Rgb(30, 16, 16));
    }
    // the throne of cooled lava, its cracks still glowing
    const Shape throne = Union(RoundRect(330, 150, 720, 640, 90), RoundRect(250, 470, 800, 660, 30));
    Fill(image, throne, [&](float x, float y, float) { return Scaled(Rgb(46, 28, 28), 0.8f + 0.4f * rock.At(x / 40.0f, y / 40.0f)); });
    for (int i = 0; i < 9; ++i) {
        // Each crack walks four steps, every one 10 to 40 pixels down, so it never climbs. Cracks
        // that run below the throne are covered by the lava and rim painted later.
        Vec2 p{random.Range(350, 700), random.Range(180, 620)};
        for (int step = 0; step < 4; ++step) {
            const Vec2 q{p.x + random.Range(-30, 30), p.y + random.Range(10, 40)};
            Fill(image, Segment(p, q, 1.6f), Rgb(255, 120, 40, 0.9f));
            p = q;
        }
    }
    // the lava pool in front
    for (int y = 680; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // Dividing y by 14 but x by 60 stretches the noise into flat ripples, and the offset
            // of 40 reads another part of the same field than the rock.
            const float n = rock.Fractal(x / 60.0f, y / 14.0f + 40, 3);
            image.At(x, y) = Mix(Rgb(220, 70, 20), Rgb(255, 200, 80), SmoothStep(0.4f, 0.8f, n));
        }
    // The rim overlaps the pool's straight upper edge at 680 and hides it.
    Fill(image, RoundRect(-10, 666, kPictureWidth + 10, 690, 10), Rgb(40, 22, 20));
    Light(image, 512, 740, 600, Rgb(255, 100, 30), 0.35f * brightness);
}

void PaintCaveLedge(Image& image)
{
    Fill(image, Polygon({{-10, 700}, {120, 690}, {330, 710}, {380, 780}, {-10, 780}}), Rgb(38, 20, 18));
    // The first three points repeat the ledge's upper edge, and the rest run 6 or 7 pixels below
    // it. Change both polygons together, or the glowing rim leaves the rock.
    Fill(image, Polygon({{-10, 700}, {120, 690}, {330, 710}, {334, 716}, {120, 697}, {-10, 707}}), Rgb(255, 130, 50, 0.6f));
}

Image PaintAct3Title()
{
    Image image(kPictureWidth, kPictureHeight);
    FireSky(image);
    Embers(image, 62, 90, 80, 600);
    Ridge(image, 600, 40, 200, 63, Rgb(80, 30, 26));
    EmberPeak(image, 512, 640, 430, 360);
    Ridge(image, 700, 26, 150, 64, Rgb(30, 14, 14));
    TitleLines(image, "Act Three", "Ember Peak", 150);
    StorybookFinish(image, 301);
    return image;
}

Image PaintAct3Peak()
{
    Image image(kPictureWidth, kPictureHeight);
    FireSky(image);
    Embers(image, 65, 140, 40, 700);
    EmberPeak(image, 560, 720, 560, 560);
    // a rocky ledge in front, where the party looks up
    Fill(image, Polygon({{-10, 640}, {180, 610}, {420, 640}, {520, 700}, {560, 780}, {-10, 780}}), Rgb(34, 18, 18));
    Party(image, 190, 690, 220);
    StorybookFinish(image, 302);
    return image;
}

Image PaintAct3Dragon()
{
    Image image(kPictureWidth, kPictureHeight);
    PaintDragonCave(image, 0.8f);
    DrawDragon(image, {560, 600, 300, false}, DragonMood::Watching);
    PaintCaveLedge(image);
    // The party gets its own layer so that only the two figures, and not the cave, are handed to
    // DrawSilhouette with the one dark colour.
    Image party(kPictureWidth, kPictureHeight);
    Party(party, 110, 740, 200);
    DrawSilhouette(image, party, Rgb(24, 10, 10));
    StorybookFinish(image, 303);
    return image;
}

} // namespace story
