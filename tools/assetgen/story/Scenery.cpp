/*
 * Paints the backgrounds, light and page finish of the pictures straight onto the image passed in,
 * so the order of calls is the order of depth. Sky replaces the pixels, Light adds to them, and
 * shapes are laid over what is there; StorybookFinish reworks the completed picture and belongs at
 * the end. Random numbers and noise come from generators built inside each call, so the functions
 * share no changing state.
 */
#include "story/Scenery.h"

#include "common/Noise.h"
#include "common/Random.h"
#include "common/Text.h"
#include "visual/Style.h"

#include <algorithm>
#include <cmath>

namespace story {
namespace {
constexpr float kTau = 6.2831853f;

// Needs at least one stop, in ascending order of position; outside their range the first or last
// colour holds.
Color GradientAt(const GradientStops& stops, float t)
{
    if (t <= stops.front().first)
        return stops.front().second;
    // Takes the first stop at or beyond t. With stops at 0.45 and 0.68, t = 0.565 mixes their
    // colours half and half. Two stops at one position make a hard edge and never divide by zero,
    // since t has already passed the first of them.
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].first)
            return Mix(stops[i - 1].second, stops[i].second, (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first));
    return stops.back().second;
}
} // namespace

// Overwrites every pixel and makes it opaque, so anything painted earlier is lost.
void Sky(Image& image, const GradientStops& stops)
{
    for (int y = 0; y < image.Height(); ++y) {
        const Color c = GradientAt(stops, (y + 0.5f) / image.Height());
        for (int x = 0; x < image.Width(); ++x)
            image.At(x, y) = WithAlpha(c, 1.0f);
    }
}

void Stars(Image& image, std::uint32_t seed, int count, float lowestY)
{
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        const float x = random.Range(0, static_cast<float>(image.Width()));
        const float y = random.Range(0, lowestY);
        const float size = random.Range(0.6f, 1.8f);
        // Stars fade towards the horizon: the factor falls from 1 at the top to 0.3 at lowestY,
        // which must be above 0.
        const float twinkle = random.Range(0.35f, 1.0f) * (1.0f - 0.7f * y / lowestY);
        Fill(image, Circle(x, y, size), Rgb(255, 248, 220, twinkle));
        // Only the largest stars get a halo.
        if (size > 1.5f)
            Light(image, x, y, size * 6, Rgb(200, 210, 255), 0.25f * twinkle);
    }
}

// Adds light instead of covering: dark pixels brighten, channels stop at 1, and the image's alpha
// is untouched. The alpha of `color` is ignored, so only `strength` dims the light. Callers paint
// the glowing object afterwards to keep its own colour.
void Light(Image& image, float cx, float cy, float radius, const Color& color, float strength)
{
    // Clipped to the image; for a light wholly outside it the ranges come out empty and nothing is
    // touched.
    const int x0 = std::max(0, static_cast<int>(cx - radius)), x1 = std::min(image.Width() - 1, static_cast<int>(cx + radius));
    const int y0 = std::max(0, static_cast<int>(cy - radius)), y1 = std::min(image.Height() - 1, static_cast<int>(cy + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d >= 1.0f)
                continue;
            // Squaring makes the rim fade out softly: a strength of 0.6 is down to 0.15 at half
            // the radius.
            const float k = strength * (1.0f - d) * (1.0f - d);
            Color& c = image.At(x, y);
            c.r = std::min(1.0f, c.r + color.r * k);
            c.g = std::min(1.0f, c.g + color.g * k);
            c.b = std::min(1.0f, c.b + color.b * k);
        }
}

void Moon(Image& image, float cx, float cy, float radius)
{
    Light(image, cx, cy, radius * 5, Rgb(150, 170, 230), 0.35f);
    const ValueNoise craters(71);
    Fill(image, Circle(cx, cy, radius), [&](float x, float y, float) {
        // Measured from the centre in radii, so the markings move and scale with the moon.
        const float n = craters.Fractal((x - cx) / radius * 2.5f, (y - cy) / radius * 2.5f, 3);
        return Mix(Rgb(250, 246, 224), Rgb(196, 196, 186), SmoothStep(0.45f, 0.75f, n));
    });
}

void Sun(Image& image, float cx, float cy, float radius, int rays)
{
    for (int i = 0; i < rays; ++i) {
        const float angle = kTau * i / rays;
        // Half a ray's angle. Each ray fills 44% of its share of the circle, so 16 rays of 9.9
        // degrees stand 22.5 degrees apart.
        const float spread = kTau / rays * 0.22f;
        const float reach = radius * 9;
        Fill(image, Polygon({{cx, cy},
                             {cx + reach * std::cos(angle - spread), cy + reach * std::sin(angle - spread)},
                             {cx + reach * std::cos(angle + spread), cy + reach * std::sin(angle + spread)}}),
             [&](float x, float y, float) {
                 const float d = std::hypot(x - cx, y - cy) / reach;
                 // Transparent at the far end, so a ray has no visible tip.
                 return Rgb(255, 236, 170, 0.22f * (1.0f - d));
             });
    }
    Light(image, cx, cy, radius * 6, Rgb(255, 200, 120), 0.6f);
    Fill(image, Circle(cx, cy, radius), [&](float x, float y, float) {
        return Mix(Rgb(255, 252, 220), Rgb(255, 206, 110), std::hypot(x - cx, y - cy) / radius);
    });
}

void Ridge(Image& image, float baseY, float amplitude, float featureWidth, std::uint32_t seed, const Color& color)
{
    const ValueNoise noise(seed);
    for (int x = 0; x < image.Width(); ++x) {
        // Noise of 0.5 puts the crest at baseY; 0 and 1 put it one amplitude below or above. A
        // larger featureWidth stretches the hills sideways.
        const float top = baseY - amplitude * (noise.Fractal(x / featureWidth, 0.5f, 4) - 0.5f) * 2.0f;
        // Each column is filled to the bottom of the image, so ridges must be painted from far to
        // near. Coverage softens the crest: with top = 100.3, row 100 gets 0.7 and row 101 is
        // solid.
        for (int y = std::max(0, static_cast<int>(top) - 1); y < image.Height(); ++y)
            image.Blend(x, y, color, std::clamp(y + 1.0f - top, 0.0f, 1.0f));
    }
}

void Mountain(Image& image, float cx, float baseY, float halfWidth, float height, float topHalfWidth, const Color& color)
{
    const float topY = baseY - height;
    Fill(image,
         Polygon({{cx - halfWidth, baseY},
                  {cx - halfWidth * 0.45f, baseY - height * 0.62f},
                  {cx - topHalfWidth, topY},
                  {cx + topHalfWidth, topY},
                  {cx + halfWidth * 0.5f, baseY - height * 0.58f},
                  {cx + halfWidth, baseY}}),
         [&](float x, float y, float) {
             // lit from the left: the right flank is darker
             const float side = std::clamp((x - cx) / halfWidth, -1.0f, 1.0f);
             // The foot is a little darker than the summit: at baseY the left corner gets 1.25 and
             // the right one 0.65 of the colour.
             return Scaled(color, 1.05f - 0.3f * side - 0.1f * (y - topY) / height);
         });
}

void Mist(Image& image, float y, float thickness, const Color& color, std::uint32_t seed)
{
    const ValueNoise noise(seed);
    const int y0 = std::max(0, static_cast<int>(y - thickness)), y1 = std::min(image.Height() - 1, static_cast<int>(y + thickness));
    for (int py = y0; py <= y1; ++py)
        for (int px = 0; px < image.Width(); ++px) {
            // 1 on the centre line and 0 at `thickness` away; it is squared below so the band has
            // no hard border.
            const float across = 1.0f - std::abs(py - y) / thickness;
            // The noise is stretched more across than down, which draws the mist out into flat
            // wisps.
            const float n = noise.Fractal(px / 140.0f, py / 40.0f, 4);
            image.Blend(px, py, color, across * across * SmoothStep(0.3f, 0.8f, n));
        }
}

void Smoke(Image& image, float x, float baseY, float height, float width, const Color& color, std::uint32_t seed)
{
    Random random(seed);
    // The puffs get a layer of their own so that the blur softens them without touching the scene.
    // The empty layer already has the smoke's colour at alpha 0, which keeps the blur from mixing
    // in another colour at the edges.
    Image puffs(image.Width(), image.Height(), WithAlpha(color, 0));
    for (int i = 0; i < 26; ++i) {
        // 0 at the foot and 1 at the top. On the way up the puffs swell from 0.25 to 0.8 of
        // `width`, thin from 0.5 to 0.15 of the colour's alpha and drift to the right.
        const float t = i / 25.0f;
        const float puffX = x + std::sin(t * 5.0f + random.Range(0, 1)) * width * t + width * t * t * 1.5f;
        const float puffY = baseY - height * t;
        const float r = width * (0.25f + 0.55f * t) * random.Range(0.8f, 1.2f);
        Fill(puffs, Circle(puffX, puffY, r), WithAlpha(color, color.a * (0.5f - 0.35f * t)));
    }
    image.Draw(Blurred(puffs, width * 0.35f), 0, 0);
}

void PineTree(Image& image, float x, float baseY, float height, const Color& color)
{
    Fill(image, RoundRect(x - height * 0.03f, baseY - height * 0.25f, x + height * 0.03f, baseY, 1), Scaled(color, 0.7f));
    for (int tier = 0; tier < 4; ++tier) {
        // Tiers start 0.2 of the height apart but are 0.4 tall, so each overlaps the next. For a
        // height of 100 the lowest spans 12 to 52 above baseY, the highest 72 to 112.
        const float bottom = baseY - height * (0.12f + 0.2f * tier);
        const float top = bottom - height * 0.4f;
        const float half = height * (0.3f - 0.06f * tier);
        Fill(image, Polygon({{x - half, bottom}, {x, top}, {x + half, bottom}, {x, bottom - height * 0.04f}}), color);
    }
}

void OldTree(Image& image, float x, float baseY, float height, const Color& bark, const Color& leaves, std::uint32_t seed,
             bool withFace)
{
    Random random(seed);
    // Half the trunk's width, and the unit for the roots, branches and face.
    const float trunk = height * 0.09f;
    Fill(image,
         Polygon({{x - trunk * 2.2f, baseY},
                  {x - trunk, baseY - height * 0.15f},
                  {x - trunk * 0.8f, baseY - height * 0.6f},
                  {x + trunk * 0.8f, baseY - height * 0.6f},
                  {x + trunk, baseY - height * 0.15f},
                  {x + trunk * 2.4f, baseY}}),
         bark);
    // Branches alternate left and right and come before the crown, which is painted over them.
    for (int branch = 0; branch < 4; ++branch) {
        const float side = branch % 2 == 0 ? -1.0f : 1.0f;
        const float from = baseY - height * (0.45f + 0.08f * branch);
        Fill(image, Segment({x, from}, {x + side * height * random.Range(0.22f, 0.34f), from - height * random.Range(0.12f, 0.25f)},
                            trunk * 0.28f),
             bark);
    }
    // Sampled at image coordinates, so the mottling runs on from one overlapping puff to the next.
    const ValueNoise crown(seed + 5);
    for (int puff = 0; puff < 9; ++puff) {
        const float px = x + random.Range(-0.32f, 0.32f) * height;
        const float py = baseY - height * random.Range(0.62f, 0.92f);
        const float r = height * random.Range(0.14f, 0.22f);
        Fill(image, Circle(px, py, r), [&](float sx, float sy, float) {
            const float n = crown.Fractal(sx / 18.0f, sy / 18.0f, 3);
            // The last term darkens each puff from 0 at its top to 0.25 at its bottom, as if lit
            // from above.
            return Scaled(leaves, 0.8f + 0.35f * n - 0.25f * (sy - py + r) / (2 * r));
        });
    }
    if (!withFace)
        return;
    // Knot-hole eyes and a mouth: the whispering trees of the Elderwood.
    const float faceY = baseY - height * 0.36f;
    const Color hollow = Scaled(bark, 0.35f);
    Fill(image, Ellipse(x - trunk * 0.5f, faceY, trunk * 0.28f, trunk * 0.4f), hollow);
    Fill(image, Ellipse(x + trunk * 0.5f, faceY - trunk * 0.05f, trunk * 0.28f, trunk * 0.38f), hollow);
    Fill(image, Ellipse(x, faceY + trunk * 0.9f, trunk * 0.22f, trunk * 0.3f), hollow);
}

void Cottage(Image& image, float x, float baseY, float width, float height, const Color& wall, const Color& roof,
             const Color& window, std::uint32_t seed)
{
    Random random(seed);
    const float half = width * 0.5f;
    const float eaves = baseY - height * 0.55f;
    Fill(image, Polygon({{x - half, baseY}, {x - half, eaves}, {x + half, eaves}, {x + half, baseY}}), wall);
    Fill(image, Polygon({{x - half * 1.15f, eaves + 2}, {x - half * 0.1f, baseY - height}, {x + half * 0.1f, baseY - height},
                         {x + half * 1.15f, eaves + 2}}),
         roof);
    // The only random part of a cottage: the seed moves the chimney along the right half of the
    // roof.
    const float chimneyX = x + half * random.Range(0.3f, 0.6f);
    Fill(image, RoundRect(chimneyX - width * 0.06f, baseY - height * 0.95f, chimneyX + width * 0.06f, eaves - height * 0.1f, 1),
         Scaled(wall, 0.8f));
    // Light ignores alpha, so without this test a dark window would still cast a glow.
    const bool lit = window.a > 0;
    const float w = width * 0.16f;
    for (float wx : {x - half * 0.5f, x + half * 0.5f}) {
        const Shape pane = RoundRect(wx - w * 0.5f, eaves + height * 0.1f, wx + w * 0.5f, eaves + height * 0.1f + w * 1.1f, 1);
        if (lit)
            Light(image, wx, eaves + height * 0.1f + w * 0.55f, w * 3.5f, window, 0.35f);
        Fill(image, pane, lit ? window : Scaled(wall, 0.55f));
        Fill(image, Segment({wx, eaves + height * 0.1f}, {wx, eaves + height * 0.1f + w * 1.1f}, 0.8f), Scaled(wall, 0.5f));
    }
    Fill(image, RoundRect(x - w * 0.45f, baseY - height * 0.3f, x + w * 0.45f, baseY, w * 0.3f), Scaled(wall, 0.45f));
}

void Fireflies(Image& image, std::uint32_t seed, int count, float top, float bottom, const Color& color)
{
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        const float x = random.Range(0, static_cast<float>(image.Width()));
        const float y = random.Range(top, bottom);
        // The halo comes first, so the pale core stays crisp on top of it.
        Light(image, x, y, random.Range(8, 16), color, 0.5f);
        Fill(image, Circle(x, y, 1.4f), Mix(color, Rgb(255, 255, 255), 0.6f));
    }
}

void Bunting(Image& image, Vec2 a, Vec2 b, float sag, std::uint32_t seed)
{
    Random random(seed);
    static const Color colors[] = {Rgb(222, 60, 60), Rgb(250, 200, 60), Rgb(60, 150, 230), Rgb(70, 180, 90), Rgb(240, 130, 40)};
    // A straight line from a to b plus a parabola that is 0 at both ends and `sag` at the middle:
    // from (120, 530) to (462, 480) with sag 40, the middle hangs at (291, 545).
    auto at = [&](float t) { return Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t + sag * 4 * t * (1 - t)}; };
    for (int i = 0; i < 24; ++i)
        Fill(image, Segment(at(i / 24.0f), at((i + 1) / 24.0f), 0.9f), Rgb(60, 40, 30));
    const int flags = 11;
    for (int i = 0; i < flags; ++i) {
        // A flag takes the middle half of its share of the string, so the gaps are as wide as the
        // flags along t.
        const Vec2 p = at((i + 0.25f) / flags), q = at((i + 0.75f) / flags);
        const float drop = std::hypot(q.x - p.x, q.y - p.y) * 1.3f;
        Fill(image, Polygon({p, q, {(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f + drop}}), colors[random.Below(5)]);
    }
}

void TitleLines(Image& image, const std::string& small, const std::string& big, float centreY)
{
    const float width = image.Width() * 0.7f;
    TextStyle smallStyle = style::LabelText(40);
    smallStyle.glow = 14;
    smallStyle.glowColor = Rgb(20, 10, 30, 0.7f);
    if (!small.empty())
        DrawText(image, small, image.Width() * 0.5f, centreY - 30, smallStyle, Align::Center);
    TextStyle bigStyle = style::TitleText(92);
    // Only the big line is fitted to 70% of the image's width; the small one keeps its size, so it
    // has to be short.
    bigStyle.size = FitTextSize(big, bigStyle, width);
    bigStyle.glow = 22;
    bigStyle.glowColor = Rgb(30, 12, 0, 0.75f);
    DrawText(image, big, image.Width() * 0.5f, centreY + 64, bigStyle, Align::Center);
}

void StorybookFinish(Image& image, std::uint32_t seed)
{
    const ValueNoise grain(seed);
    const float cx = image.Width() * 0.5f, cy = image.Height() * 0.5f;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Color& c = image.At(x, y);
            // Fine grain about 3 pixels across plus broad blotches about 90 across.
            const float paper = 0.94f + 0.08f * grain.Fractal(x / 3.0f, y / 3.0f, 2) + 0.04f * grain.Fractal(x / 90.0f, y / 90.0f, 3);
            const float dx = (x - cx) / cx, dy = (y - cy) / cy;
            // The squared distance is 0 at the centre, 1 at the middle of each edge and 2 in the
            // corners, so brightness goes from 1 through about 0.78 to 0.62.
            const float vignette = 1.0f - 0.38f * SmoothStep(0.45f, 1.45f, dx * dx + dy * dy);
            const float k = paper * vignette;
            // a little sepia in the shadows, like ink on old paper
            c = {std::min(1.0f, c.r * k + 0.02f), std::min(1.0f, c.g * k + 0.012f), std::min(1.0f, c.b * k), 1.0f};
        }
}

// Uses only the layer's alpha; its colours are dropped. The two images are aligned at the top
// left, and whatever extends past the smaller one is skipped.
void DrawSilhouette(Image& image, const Image& layer, const Color& color, float opacity)
{
    for (int y = 0; y < image.Height() && y < layer.Height(); ++y)
        for (int x = 0; x < image.Width() && x < layer.Width(); ++x)
            image.Blend(x, y, color, layer.At(x, y).a * opacity);
}

} // namespace story
