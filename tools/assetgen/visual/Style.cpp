/*
 * Supplies the common look of the pictures, from materials and ornaments to text styles and
 * saving. Materials are colours computed per pixel from noise or from the light on a bevel;
 * shaders wrap them for Fill, which also passes d, the distance to the shape's edge, negative
 * inside. Larger ornaments are painted back to front in an Image, and the save functions then
 * bring a picture to its final size and write it below the data directory.
 */
#include "visual/Style.h"

#include "Generator.h"
#include "common/Noise.h"
#include "common/PictureFiles.h"

#include <algorithm>
#include <cmath>

namespace style {

const char* const kLaneNames[5] = {"Green", "Red", "Yellow", "Blue", "Orange"};

Color LaneColor(int lane)
{
    static const Color colors[5] = {Rgb(40, 196, 72), Rgb(222, 40, 44), Rgb(250, 212, 40), Rgb(44, 112, 238), Rgb(250, 128, 28)};
    // Lanes outside 0 to 4 take the nearest end colour instead of reading past the table.
    return colors[std::clamp(lane, 0, 4)];
}

namespace {
// Fractal noise whose cells divide `period` pixels, so a picture of that size tiles.
float TiledNoise(std::uint32_t seed, float x, float y, float cell, int octaves, int period)
{
    // A period of zero or less asks for plain noise that doesn't repeat.
    if (period <= 0)
        return ValueNoise(seed).Fractal(x / cell, y / cell, octaves);
    // The cell size is adjusted until a whole number fits: period 256 with cell 110 gives 2 cells
    // of 128 pixels. At least one cell is kept, as the next line divides by the count.
    const int cells = std::max(1, static_cast<int>(std::lround(period / cell)));
    const float size = static_cast<float>(period) / cells;
    return ValueNoise(seed, cells).Fractal(x / size, y / size, octaves);
}

Color Ramp(const Color* stops, const float* at, int count, float t)
{
    // Positions must ascend. Values beyond either end hold the end colour, which matters because
    // callers add offsets that can push the light past 1.
    if (t <= at[0])
        return stops[0];
    for (int i = 1; i < count; ++i)
        if (t <= at[i])
            return Mix(stops[i - 1], stops[i], (t - at[i - 1]) / (at[i] - at[i - 1]));
    return stops[count - 1];
}

const float kLight[3] = {-0.45f, -0.62f, 0.64f}; // from the top left, towards the viewer
} // namespace

Color Parchment(float x, float y, std::uint32_t seed, float scale, int period)
{
    const float broad = TiledNoise(seed, x, y, 110 * scale, 4, period);
    // Quartering y stretches the noise fourfold downwards, turning specks into upright fibres.
    const float fibre = TiledNoise(seed + 7, x, y * 0.25f, 6 * scale, 2, period);
    const float stain = TiledNoise(seed + 13, x, y, 60 * scale, 3, period);
    Color c = Mix(Rgb(240, 224, 184), Rgb(206, 170, 112), SmoothStep(0.3f, 0.75f, broad));
    c = Scaled(c, 0.94f + 0.1f * fibre);
    const float blot = SmoothStep(0.62f, 0.72f, stain);
    return Mix(c, Rgb(176, 128, 70), blot * 0.35f);
}

Color Wood(float x, float y, std::uint32_t seed, bool vertical, Color tint)
{
    // u runs along the grain and v across it, so one formula serves both directions.
    const float u = vertical ? y : x;
    const float v = vertical ? x : y;
    const ValueNoise noise(seed);
    // The noise is sampled far more coarsely along the grain (160) than across it (7), which draws
    // it out into streaks.
    const float grain = noise.Fractal(u / 160.0f, v / 7.0f, 4);
    const float rings = noise.Fractal(u / 420.0f + 9, v / 38.0f, 3) * 9.0f;
    // Folds each whole step of the ring noise into one line: 3.5 gives 0, 3.75 gives 0.5 and 4.0
    // gives 1. The shade drops by a fifth on the line itself.
    const float ring = std::abs(rings - std::floor(rings) - 0.5f) * 2.0f; // 0 at a ring line
    float shade = 0.72f + 0.5f * grain;
    shade *= 0.8f + 0.2f * SmoothStep(0.0f, 0.35f, ring);
    return Scaled(tint, shade);
}

Color GoldRamp(float light)
{
    static const Color stops[] = {Rgb(62, 34, 8), Rgb(140, 92, 26), Rgb(206, 156, 52), Rgb(240, 200, 96), Rgb(255, 246, 200)};
    static const float at[] = {-1.0f, 0.0f, 0.5f, 0.78f, 1.0f};
    return Ramp(stops, at, 5, light);
}

Color SilverRamp(float light)
{
    static const Color stops[] = {Rgb(40, 42, 50), Rgb(110, 114, 126), Rgb(176, 180, 192), Rgb(222, 226, 234), Rgb(255, 255, 255)};
    static const float at[] = {-1.0f, 0.0f, 0.5f, 0.78f, 1.0f};
    return Ramp(stops, at, 5, light);
}

Color GemRamp(const Color& base, float light)
{
    // Not static, unlike the other ramps, because the stops depend on the base colour; a static
    // table would keep the first gem's colours.
    const Color stops[] = {Scaled(base, 0.25f), Scaled(base, 0.55f), base, Mix(base, Rgb(255, 255, 255), 0.45f),
                           Rgb(255, 255, 255)};
    static const float at[] = {-1.0f, 0.1f, 0.6f, 0.86f, 1.0f};
    return Ramp(stops, at, 5, light);
}

float BevelLight(const Shape& shape, float x, float y, float d, float width)
{
    // Depth counts inwards from the edge as a positive number.
    const float depth = -d;
    float nx = 0, ny = 0, nz = 1;
    // Beyond the bevel the normal stays straight at the viewer, giving a flat face a light of
    // about 0.64.
    if (depth < width) {
        // Differences taken one pixel apart give the direction in which the distance grows, which
        // is outwards from the edge.
        const float gx = (shape.distance(x + 0.5f, y) - shape.distance(x - 0.5f, y));
        const float gy = (shape.distance(x, y + 0.5f) - shape.distance(x, y - 0.5f));
        // The slope falls from 1.6 at the edge to 0 at full width, so the bevel meets the flat
        // face without a crease. On an upright left edge the light is about 0.72, on a right edge
        // about -0.04.
        const float slope = std::cos(std::clamp(depth / width, 0.0f, 1.0f) * 1.5707964f) * 1.6f;
        nx = gx * slope;
        ny = gy * slope;
    }
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    const float l = std::sqrt(kLight[0] * kLight[0] + kLight[1] * kLight[1] + kLight[2] * kLight[2]);
    return (nx * kLight[0] + ny * kLight[1] + nz * kLight[2]) / (len * l);
}

Shader Gold(const Shape& shape, float bevel)
{
    // The shape is captured by value because the shader can outlive the reference passed in.
    return [shape, bevel](float x, float y, float d) {
        // A faint horizontal sheen keeps flat gold from looking like paint.
        const float sheen = 0.08f * std::sin((x * 0.6f + y) * 0.05f);
        return GoldRamp(BevelLight(shape, x, y, d, bevel) + sheen - 0.05f);
    };
}

Shader Silver(const Shape& shape, float bevel)
{
    return [shape, bevel](float x, float y, float d) { return SilverRamp(BevelLight(shape, x, y, d, bevel) - 0.05f); };
}

Shader FacetedGem(const Color& base, float cx, float cy, float r, int facets)
{
    return [=](float x, float y, float) {
        // Coordinates are in units of the gem's radius, so the limits below hold for any size; r
        // must not be zero.
        const float dx = (x - cx) / r, dy = (y - cy) / r;
        const float radius = std::hypot(dx, dy);
        float nx, ny, nz;
        if (radius < 0.46f) {
            // The table: flat, with the light passing through to the bottom right.
            nx = -dx * 0.35f;
            ny = -dy * 0.35f;
            nz = 1.0f;
        } else {
            // Snapping the angle to the nearest facet gives a whole wedge one normal. With 8
            // facets the step is 45 degrees, so 50 degrees is lit as 45.
            const float step = 6.2831853f / facets;
            const float angle = std::round(std::atan2(dy, dx) / step) * step;
            // The outer ring of facets leans more steeply than the inner one, which draws a
            // visible edge at 0.78.
            const float tilt = radius < 0.78f ? 0.55f : 0.95f;
            nx = std::cos(angle) * tilt;
            ny = std::sin(angle) * tilt;
            nz = 1.0f;
        }
        const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        const float l = std::sqrt(kLight[0] * kLight[0] + kLight[1] * kLight[1] + kLight[2] * kLight[2]);
        float light = (nx * kLight[0] + ny * kLight[1] + nz * kLight[2]) / (len * l);
        // Light refracted out of the lower side of the stone.
        light += 0.25f * SmoothStep(0.1f, 0.8f, dx * 0.5f + dy * 0.7f) * (radius < 0.46f ? 1.0f : 0.5f);
        Color c = GemRamp(base, light * 0.95f);
        // A small highlight up and left of the centre: strongest within 0.04 of its middle, gone
        // at 0.14.
        const float spot = std::hypot(dx + 0.3f, dy + 0.34f);
        return Mix(c, Rgb(255, 255, 255), 0.9f * (1.0f - SmoothStep(0.04f, 0.14f, spot)));
    };
}

void Plate(Image& image, const Shape& shape, float rim, std::uint32_t seed)
{
    // Gold covers the whole shape first; the shrunken wood panel then hides all but a border as
    // wide as the rim.
    Fill(image, shape, Gold(shape, rim * 0.8f));
    const Shape inner = Grown(shape, -rim);
    Fill(image, inner, [&](float x, float y, float d) {
        const Color wood = Wood(x, y, seed, false, Rgb(92, 52, 28));
        // The wood starts at 55% brightness beside the rim and reaches full brightness 1.5 rims
        // further in, as if the frame cast a shadow on it.
        return Scaled(wood, 0.55f + 0.45f * SmoothStep(0.0f, rim * 1.5f, -d));
    });
}

void ParchmentPanel(Image& image, const Shape& shape, std::uint32_t seed)
{
    const ValueNoise ragged(seed + 99);
    Fill(image, shape, [&](float x, float y, float d) {
        // Noise shifts the depth used for the burn, so the scorched band is uneven while the
        // outline stays that of the shape.
        const float edge = -d + 10.0f * (ragged.Fractal(x / 30.0f, y / 30.0f, 3) - 0.5f);
        const Color burnt = Rgb(110, 64, 28);
        return Mix(burnt, Parchment(x, y, seed), SmoothStep(0.0f, 26.0f, edge));
    });
}

void Lute(Image& image, float cx, float cy, float size)
{
    // Two overlapping ellipses, the smaller one higher up, make the pear-shaped body. The parts
    // that follow are layered over it, so their order matters.
    const Shape body = Union(Ellipse(cx, cy, size * 0.55f, size * 0.62f), Ellipse(cx, cy - size * 0.35f, size * 0.4f, size * 0.45f));
    DropShadow(image, body, 8, 12, 0.6f);
    Fill(image, body, [&](float x, float y, float d) {
        const Color wood = Wood(x, y * 0.3f, 6201, true, Rgb(176, 104, 44));
        // The bevel is over half the body's half-width, so the light rounds the belly instead of
        // just its edge.
        return Scaled(wood, 0.7f + 0.5f * BevelLight(body, x, y, d, size * 0.3f));
    });
    Fill(image, Ring(cx, cy - size * 0.15f, size * 0.14f, size * 0.03f), Rgb(110, 60, 20));
    Fill(image, Circle(cx, cy - size * 0.15f, size * 0.11f), Rgb(30, 14, 4));
    const Shape neck = Polygon({{cx - size * 0.09f, cy - size * 0.75f}, {cx + size * 0.09f, cy - size * 0.75f},
                                {cx + size * 0.06f, cy - size * 1.6f}, {cx - size * 0.06f, cy - size * 1.6f}});
    Fill(image, neck, Rgb(70, 36, 14));
    const Shape head = Polygon({{cx - size * 0.07f, cy - size * 1.6f}, {cx + size * 0.07f, cy - size * 1.6f},
                                {cx + size * 0.2f, cy - size * 1.95f}, {cx + size * 0.08f, cy - size * 2.0f}});
    Fill(image, head, Rgb(90, 46, 18));
    // The offsets are -1.5, -0.5, 0.5 and 1.5 spacings, and the strings fan out downwards: at size
    // 100 the outer ones go from 4.5 to 7.5 pixels off centre.
    for (int i = 0; i < 4; ++i)
        Fill(image, Segment({cx + (i - 1.5f) * size * 0.03f, cy - size * 1.65f}, {cx + (i - 1.5f) * size * 0.05f, cy + size * 0.35f}, 0.9f),
             Rgb(240, 230, 200));
    // Drawn last so that the bridge covers the lower ends of the strings, which stop within its
    // height.
    Fill(image, RoundRect(cx - size * 0.2f, cy + size * 0.3f, cx + size * 0.2f, cy + size * 0.38f, 2), Rgb(60, 30, 10));
}

TextStyle TitleText(float size)
{
    TextStyle s;
    s.family = "Linux Libertine Display O";
    s.bold = true;
    s.size = size;
    s.fill = Rgb(255, 236, 160);
    s.fillBottom = Rgb(214, 150, 40);
    // The minimum keeps the outline visible in small text; it applies below size 25.
    s.outline = std::max(1.5f, size * 0.06f);
    s.outlineColor = Rgb(60, 28, 8);
    s.shadow = std::max(1.0f, size * 0.05f);
    return s;
}

TextStyle LabelText(float size)
{
    TextStyle s;
    s.family = "URW Bookman";
    s.bold = true;
    s.size = size;
    s.fill = Rgb(250, 240, 210);
    s.outline = std::max(1.5f, size * 0.08f);
    s.outlineColor = Rgb(40, 20, 6);
    s.shadow = std::max(1.0f, size * 0.05f);
    return s;
}

namespace {
// Gives fully transparent pixels the colour of their visible neighbours, so filtering and
// mipmaps do not pull a dark fringe into the edges of cut-out pictures.
Image WithBledEdges(const Image& picture)
{
    Image out = picture;
    // Colours are read from a separate blurred copy, so pixels already filled in don't feed their
    // neighbours.
    const Image spread = Blurred(picture, 6.0f);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            Color& c = out.At(x, y);
            const Color& s = spread.At(x, y);
            // Only the colour changes and alpha is kept, so the cut-out's shape stays the same.
            // Pixels beyond the blur's reach are left alone.
            if (c.a < 0.01f && s.a > 0.0f)
                c = {s.r, s.g, s.b, c.a};
        }
    return out;
}
} // namespace

void SaveTarga(const AssetContext& context, const std::string& relativePath, const Image& drawn, int width, int height,
               int bits, bool flip)
{
    Image out = (drawn.Width() == width && drawn.Height() == height) ? drawn : drawn.Resized(width, height);
    if (flip)
        out = out.FlippedVertically();
    // Done after resizing, on the very pixels that are written; pictures of other depths skip it.
    if (bits == 32)
        out = WithBledEdges(out);
    WriteTarga(context.dataDir / relativePath, out, bits);
}

void SaveBitmap(const AssetContext& context, const std::string& relativePath, const Image& drawn, int width, int height)
{
    // Unlike SaveTarga, this neither flips the picture nor bleeds its edges.
    WriteBitmap(context.dataDir / relativePath,
                (drawn.Width() == width && drawn.Height() == height) ? drawn : drawn.Resized(width, height));
}

} // namespace style
