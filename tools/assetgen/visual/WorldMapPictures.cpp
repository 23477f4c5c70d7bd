// The painted world map (three regions joined by a road: the village with its tavern, the
// Elderwood and the volcano's peaks) and the free-play picture with its song-list scroll.
#include "Generator.h"
#include "common/Noise.h"
#include "common/Parallel.h"
#include "common/Random.h"
#include "visual/Style.h"
#include "visual/WorldMapLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr int kMapWidth = 1024;
constexpr int kMapHeight = 768;

// Callers must keep the index to 0..2, as it is not checked: 0 is the tavern, 1 the forest, 2 the
// volcano. The forest's 0.60, 0.52 become pixel 614.4, 399.4.
Vec2 PlacePixel(int index) { return {kMapPlaces[index].u * kMapWidth, kMapPlaces[index].v * kMapHeight}; }

// Above 0.5 is land. Each place stands on a rise of land; the west is open sea, where the
// world map prints the selected level's texts.
float LandHeight(float x, float y)
{
    // Built once, on the first call, since this function runs several times for each pixel.
    // Another seed moves the whole coast, and with it the spots where waves, peaks, trees and
    // fields are let in.
    static const ValueNoise noise(6101);
    float rise = 0;
    for (int i = 0; i < 3; ++i) {
        const Vec2 p = PlacePixel(i);
        const float d = std::hypot(x - p.x, (y - p.y) * 1.2f) / 300.0f;
        // The largest rise counts, not the sum, so neighbouring places do not pile up into one
        // plateau. It is 1 on a place and about 0.14 at 300 pixels to the side.
        rise = std::max(rise, std::exp(-d * d * 2.0f));
    }
    const float east = SmoothStep(0.15f, 0.55f, x / kMapWidth);
    // On the tavern the fixed terms give 0.4 + 0.19 - 0.02 = 0.57, over the coast's 0.5 before the
    // noise is added. A smaller weight for the rise could leave a place under water.
    return 0.42f * noise.Fractal(x / 190.0f, y / 190.0f, 5) + 0.4f * rise + 0.28f * east - 0.02f;
}

Color RegionTint(float x, float y)
{
    const Color tints[3] = {Rgb(196, 190, 112), Rgb(112, 150, 84), Rgb(150, 112, 90)};
    Color sum{0, 0, 0, 1};
    float total = 0;
    for (int i = 0; i < 3; ++i) {
        const Vec2 p = PlacePixel(i);
        // The weight is 1 on a place, one half at 140 pixels and falls with the fourth power
        // beyond, so a region keeps its own tint and the blend lies between regions. It stays
        // above zero across the map, so the total can divide.
        const float w = 1.0f / (1.0f + std::pow(std::hypot(x - p.x, y - p.y) / 140.0f, 4.0f));
        sum = {sum.r + tints[i].r * w, sum.g + tints[i].g * w, sum.b + tints[i].b * w, 1};
        total += w;
    }
    return {sum.r / total, sum.g / total, sum.b / total, 1};
}

void PaintLandAndSea(Image& image)
{
    FillAll(image, [](float x, float y, float) {
        const float h = LandHeight(x, y);
        // Half the length of these two-pixel differences is the height's change per pixel. A
        // height difference divided by it is roughly the distance to that contour in pixels, which
        // gives the coast and ripple lines an even width on steep and flat ground. The floor of
        // 1e-4 keeps a flat spot from dividing by zero.
        const float gx = LandHeight(x + 1, y) - LandHeight(x - 1, y);
        const float gy = LandHeight(x, y + 1) - LandHeight(x, y - 1);
        const float slope = std::max(1e-4f, std::hypot(gx, gy) * 0.5f);
        const Color parchment = style::Parchment(x, y, 6102);
        Color c;
        if (h > 0.5f) {
            const Color tint = RegionTint(x, y);
            c = {parchment.r * tint.r * 1.25f, parchment.g * tint.g * 1.25f, parchment.b * tint.b * 1.25f, 1};
            c = Scaled(c, 0.92f + 0.25f * (h - 0.5f));
        } else {
            c = Mix(parchment, Rgb(120, 160, 170), 0.45f);
            // Ripple lines following the coast.
            for (float level : {0.46f, 0.415f}) {
                const float distance = std::abs(h - level) / slope;
                c = Mix(c, Rgb(70, 100, 110), 0.5f * (1.0f - SmoothStep(0.5f, 1.6f, distance)));
            }
        }
        const float coast = std::abs(h - 0.5f) / slope;
        return Mix(c, Rgb(60, 36, 18), 1.0f - SmoothStep(0.8f, 2.2f, coast));
    });
}

void PaintWaves(Image& image, Random& random)
{
    for (int i = 0; i < 70; ++i) {
        // Both numbers are drawn before the test, so a rejected spot uses them up too. The caller
        // goes on with the same Random, so another count of tries would also move the peaks, trees
        // and fields.
        const float x = random.Range(30, kMapWidth - 30), y = random.Range(30, kMapHeight - 30);
        // The limit lies below the outer ripple line at 0.415, which keeps a wave's starting point
        // off the lines along the coast.
        if (LandHeight(x, y) > 0.4f)
            continue;
        // Two humps side by side, each half a sine 12 pixels wide and 4 high. The second starts 14
        // pixels on, which leaves 2 between their ends.
        for (int k = 0; k < 2; ++k) {
            const float cx = x + k * 14.0f;
            std::vector<Vec2> arc;
            for (int j = 0; j <= 6; ++j)
                arc.push_back({cx + j * 2.0f, y - std::sin(j / 6.0f * 3.1415927f) * 4.0f});
            for (size_t j = 0; j + 1 < arc.size(); ++j)
                Fill(image, Segment(arc[j], arc[j + 1], 1.0f), Rgb(60, 90, 100, 0.8f));
        }
    }
}

void PaintTree(Image& image, float x, float y, float size)
{
    // The point x, y is the tree's foot, which is what the caller sorts by. The shadow goes in
    // first because trunk and crown must cover it.
    Fill(image, Ellipse(x + size * 0.3f, y + size * 0.15f, size * 0.9f, size * 0.35f), {0.1f, 0.08f, 0.02f, 0.35f});
    Fill(image, RoundRect(x - size * 0.12f, y - size * 0.4f, x + size * 0.12f, y + size * 0.1f, 1), Rgb(80, 50, 24));
    const Shape crown = Polygon({{x, y - size * 1.6f}, {x + size * 0.7f, y - size * 0.25f}, {x - size * 0.7f, y - size * 0.25f}});
    Fill(image, crown, [&](float px, float, float) { return px < x ? Rgb(84, 132, 60) : Rgb(46, 86, 40); });
    // Taking the crown out of its grown self leaves a rim 1.2 pixels wide outside it, so the
    // outline covers none of the two greens.
    Fill(image, Subtract(Grown(crown, 1.2f), crown), Rgb(30, 40, 16));
}

void PaintMountain(Image& image, float x, float y, float size, bool volcano)
{
    const Vec2 peak{x, y - size * 1.1f};
    const Vec2 left{x - size, y}, right{x + size, y};
    Fill(image, Polygon({left, peak, {x, y}}), Rgb(200, 176, 140));
    Fill(image, Polygon({peak, right, {x, y}}), Rgb(120, 92, 70));
    if (volcano) {
        const Shape crater = Ellipse(peak.x, peak.y + size * 0.08f, size * 0.28f, size * 0.08f);
        Glow(image, crater, size * 0.3f, {1, 0.4f, 0.1f, 0.9f});
        Fill(image, crater, Rgb(255, 120, 30));
        // The streams start 0.12 of the size apart and end 0.4 apart, so they fan out. They stop
        // 0.5, 0.65 and 0.8 of the size below the peak, short of the foot at 1.1.
        for (int i = 0; i < 3; ++i) // lava running down
            Fill(image, Segment({peak.x + (i - 1) * size * 0.12f, peak.y + size * 0.1f},
                                {peak.x + (i - 1) * size * 0.4f, peak.y + size * (0.5f + 0.15f * i)}, size * 0.03f),
                 Rgb(240, 90, 20));
        for (int i = 0; i < 4; ++i) // smoke
            Fill(image, Circle(peak.x + i * size * 0.15f, peak.y - size * (0.25f + 0.22f * i), size * (0.12f + 0.04f * i)),
                 Rgb(90, 80, 76, 0.55f));
    } else {
        // The cap's outer corners lie almost on the slopes: 0.28 across means 0.308 down, against
        // the 0.3 used here. The outline below is painted later and covers that seam.
        Fill(image, Polygon({peak, {peak.x - size * 0.28f, peak.y + size * 0.3f}, {peak.x + size * 0.05f, peak.y + size * 0.22f},
                             {peak.x + size * 0.28f, peak.y + size * 0.3f}}),
             Rgb(250, 246, 236));
    }
    Fill(image, Subtract(Grown(Polygon({left, peak, right}), 1.2f), Polygon({left, peak, right})), Rgb(50, 30, 16));
}

void PaintHouse(Image& image, float x, float y, float size, bool tavern)
{
    // The caller also passes the tavern a larger size, 24 against 16, so it becomes 38.4 pixels
    // wide beside a house's 16.
    const float w = size * (tavern ? 1.6f : 1.0f);
    Fill(image, RoundRect(x - w * 0.5f, y - size * 0.6f, x + w * 0.5f, y, 1), Rgb(226, 206, 160));
    Fill(image, Polygon({{x - w * 0.62f, y - size * 0.58f}, {x, y - size * 1.25f}, {x + w * 0.62f, y - size * 0.58f}}),
         tavern ? Rgb(150, 50, 30) : Rgb(170, 80, 46));
    Fill(image, RoundRect(x - size * 0.1f, y - size * 0.32f, x + size * 0.1f, y, 1), Rgb(80, 46, 20));
    if (tavern) // the tavern's sign
        Fill(image, Circle(x + w * 0.62f, y - size * 0.45f, size * 0.14f), Rgb(230, 180, 60));
}

void PaintRoad(Image& image)
{
    const Vec2 a = PlacePixel(0), b = PlacePixel(1), c = PlacePixel(2);
    const Vec2 controls[2] = {{(a.x + b.x) * 0.5f - 60, (a.y + b.y) * 0.5f - 10}, {(b.x + c.x) * 0.5f + 50, (b.y + c.y) * 0.5f + 30}};
    const Vec2 ends[2][2] = {{a, b}, {b, c}};
    for (int leg = 0; leg < 2; ++leg) {
        const Vec2 p0 = ends[leg][0], p1 = controls[leg], p2 = ends[leg][1];
        // Steps of two through 24 parts draw 12 dashes with equal gaps in t. The first leg's last
        // dash ends at 23/24, so a gap remains before the second leg starts at the forest. The
        // curve touches its two ends but is merely pulled towards the control point.
        for (int i = 0; i < 24; i += 2) {
            auto at = [&](float t) {
                const float u = 1 - t;
                return Vec2{u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
            };
            Fill(image, Segment(at(i / 24.0f), at((i + 1) / 24.0f), 2.6f), Rgb(140, 40, 26));
        }
    }
}

void PaintCompass(Image& image, float cx, float cy, float r)
{
    Fill(image, Ring(cx, cy, r * 0.75f, 1.5f), Rgb(70, 40, 18));
    // Turned by an eighth of a circle, as 0.785 is about pi / 4, and painted before the larger
    // star so that the latter covers its middle.
    Fill(image, Star(cx, cy, r * 0.7f, r * 0.16f, 4, 0.785f), Rgb(150, 110, 60));
    const Shape star = Star(cx, cy, r, r * 0.2f, 4);
    Fill(image, star, [&](float x, float y, float) {
        // The product is negative to the upper right and lower left of the centre. The quadrants
        // thus alternate, and a point lying along an axis is split into a light and a dark half,
        // as if folded.
        const bool lit = (x - cx) * (y - cy) < 0;
        return lit ? Rgb(232, 200, 120) : Rgb(120, 70, 30);
    });
    TextStyle north = style::LabelText(r * 0.45f);
    north.fill = Rgb(70, 36, 14);
    north.outline = 0;
    north.shadow = 0;
    DrawText(image, "N", cx, cy - r * 1.05f, north, Align::Center);
}

void PaintLabel(Image& image, const char* text, float x, float y, float size)
{
    TextStyle ink;
    ink.family = "Z003";
    ink.bold = false;
    ink.size = size;
    ink.fill = Rgb(66, 34, 14);
    ink.glow = 4;
    ink.glowColor = {0.96f, 0.9f, 0.72f, 0.7f};
    DrawText(image, text, x, y, ink, Align::Center);
}

Image WorldMapPicture()
{
    Image image(kMapWidth, kMapHeight);
    PaintLandAndSea(image);
    // The fixed seed repeats the same draws on every run. Later layers cover earlier ones, so the
    // road has to come before the peaks, trees and houses that stand on it.
    Random random(6103);
    PaintWaves(image, random);
    PaintRoad(image);

    // Mountains and the volcano to the north-east.
    const Vec2 volcano = PlacePixel(2);
    std::vector<Vec2> peaks;
    for (int i = 0; i < 40; ++i) {
        // The braces fix the order of the two draws, x before y. As arguments of a function call
        // their order would be left to the compiler.
        const Vec2 p{volcano.x + random.Range(-210, 210), volcano.y + random.Range(-130, 90)};
        // The limit above the coast's 0.5 keeps feet off the shoreline, and the 70 pixels leave
        // room for the volcano, whose half width is 70.
        if (LandHeight(p.x, p.y) > 0.56f && std::hypot(p.x - volcano.x, p.y - volcano.y) > 70)
            peaks.push_back(p);
    }
    // From the top of the picture down, so that a nearer mountain overlaps the one behind it. The
    // sizes are drawn after the sort and so go by this order.
    std::sort(peaks.begin(), peaks.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    for (const Vec2& p : peaks)
        PaintMountain(image, p.x, p.y, random.Range(22, 34), false);
    // With size 70 the summit is 77 above the foot, so it lies 47 above the place and the foot 30
    // below: the mountain stands around its marker.
    PaintMountain(image, volcano.x, volcano.y + 30, 70, true);

    // The Elderwood.
    const Vec2 forest = PlacePixel(1);
    std::vector<Vec2> trees;
    for (int i = 0; i < 260; ++i) {
        // The square root spreads the trees evenly over the disc; a plain radius would crowd them
        // in the middle. A draw of 0.25 gives 85, half the radius, which encloses a quarter of the
        // area.
        const float a = random.Range(0, 6.2831853f), r = std::sqrt(random.Unit()) * 170;
        const Vec2 p{forest.x + std::cos(a) * r * 1.3f, forest.y + 10 + std::sin(a) * r * 0.7f};
        if (LandHeight(p.x, p.y) > 0.54f)
            trees.push_back(p);
    }
    std::sort(trees.begin(), trees.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    for (const Vec2& p : trees)
        PaintTree(image, p.x, p.y, random.Range(9, 14));

    // The village around the tavern, with fields.
    const Vec2 village = PlacePixel(0);
    for (int i = 0; i < 6; ++i) {
        const float fx = village.x + random.Range(-150, 150), fy = village.y + random.Range(-60, 70);
        if (LandHeight(fx, fy) > 0.56f)
            Fill(image, Polygon({{fx - 30, fy}, {fx + 4, fy - 18}, {fx + 36, fy - 2}, {fx + 2, fy + 16}}),
                 Rgb(200, 170, 70, 0.45f));
    }
    // Offsets of the foot from the village, then 1 for the tavern. The spots are far enough apart
    // that no building overlaps another, so unlike the trees they need no sort.
    const float houses[][3] = {{-60, -10, 0}, {-30, 30, 0}, {44, 20, 0}, {70, -20, 0}, {-90, 28, 0}, {0, 0, 1}};
    for (const auto& h : houses)
        PaintHouse(image, village.x + h[0], village.y + h[1], h[2] > 0 ? 24.0f : 16.0f, h[2] > 0);

    // These three names follow their places if the layout changes. The sea's name, the compass and
    // the ribbon have fixed positions and would stay behind.
    PaintLabel(image, "Hearthvale", village.x + 10, village.y + 92, 40);
    PaintLabel(image, "The Elderwood", forest.x + 40, forest.y + 150, 40);
    PaintLabel(image, "Ember Peaks", volcano.x + 40, volcano.y + 140, 40);
    PaintLabel(image, "The Sundering Sea", 190, 250, 34);
    PaintCompass(image, 900, 640, 60);

    // Title ribbon.
    const Shape ribbon = RoundRect(90, 22, 500, 86, 14);
    DropShadow(image, ribbon, 4, 6, 0.5f);
    style::ParchmentPanel(image, ribbon, 6104);
    TextStyle title = style::TitleText(44);
    DrawText(image, "The Realm of Bardwyn", 295, 68, title, Align::Center);

    // Burnt edges and a double frame.
    const ValueNoise ragged(6105);
    FillAll(image, [&](float x, float y, float) {
        // Distance to the nearest side, made uneven by the noise. Where the noise is 0, the brown
        // is solid up to 4 pixels, half strength at 24 and gone at 44.
        const float edge = std::min(std::min(x, kMapWidth - x), std::min(y, kMapHeight - y)) + 12 * ragged.Fractal(x / 40, y / 40, 3);
        return Color{0.32f, 0.18f, 0.07f, 1.0f - SmoothStep(4.0f, 44.0f, edge)};
    });
    for (float inset : {16.0f, 24.0f})
        Fill(image, Subtract(RoundRect(inset, inset, kMapWidth - inset, kMapHeight - inset, 4),
                             RoundRect(inset + 2, inset + 2, kMapWidth - inset - 2, kMapHeight - inset - 2, 3)),
             Rgb(70, 40, 18));
    return image;
}

Image FreePlayPicture()
{
    // The picture covers the screen from y = -16 to 600 (a picture row is 16 above its screen
    // row). The song list prints its heading and eleven rows from x = 70 to 750 over screen
    // y 196..430, so the scroll spans screen x 40..760, y 176..464, with a rule under the heading.
    Image image(800, 616);
    FillAll(image, [](float x, float y, float) {
        // The height of 616 makes exactly eight planks of 77. The plank number shifts the grain
        // and changes the seed, so that neighbours do not look like one board.
        const int plank = static_cast<int>(y) / 77;
        return Scaled(style::Wood(x + plank * 211.0f, y, 6202 + plank, false, Rgb(104, 62, 32)),
                      0.65f + 0.35f * SmoothStep(0.0f, 8.0f, std::fmod(y, 77.0f)));
    });
    // Screen rows 176 and 464 plus the 16 rows above the screen.
    constexpr float kScrollTop = 192, kScrollBottom = 480;
    const Shape scroll = RoundRect(40, kScrollTop, 760, kScrollBottom, 10);
    DropShadow(image, scroll, 6, 12, 0.7f);
    style::ParchmentPanel(image, scroll, 6203);
    Fill(image, RoundRect(62, 236, 738, 238, 1), Rgb(120, 80, 40));
    for (float y : {kScrollTop, kScrollBottom}) {
        const Shape roller = RoundRect(28, y - 12, 772, y + 12, 12);
        Fill(image, roller, [&](float x, float py, float) {
            // Runs from -1 to 1 over the roller's height, so the brightness falls from 1.05 in the
            // middle to 0.55 at the rims and the bar looks round.
            const float across = (py - y) / 12.0f;
            return Scaled(style::Wood(x, py, 6204, false, Rgb(130, 78, 38)), 1.05f - 0.5f * across * across);
        });
    }
    const Shape banner = Polygon({{190, 46}, {610, 46}, {650, 92}, {610, 138}, {190, 138}, {150, 92}});
    DropShadow(image, banner, 5, 10, 0.6f);
    Fill(image, banner, [&](float x, float y, float d) {
        // The distance d is negative inside the banner, so the wood brightens from 0.8 at the rim
        // to 1.1 at 14 pixels inwards.
        return Scaled(style::Wood(x, y, 6205, false, Rgb(110, 30, 24)), 0.8f + 0.3f * SmoothStep(0.0f, 14.0f, -d));
    });
    Fill(image, Subtract(banner, Grown(banner, -5)), style::Gold(banner, 5));
    DrawText(image, "Free Play", 400, 112, style::TitleText(64), Align::Center);
    return image;
}

void WriteWorldMapPictures(const AssetContext& context)
{
    // Each job builds its own image, and the map its own Random, so neither picture depends on
    // which job runs first.
    RunJobs({
        [&] { style::SaveTarga(context, "Assets/Images/Menu/Worldmap.tga", WorldMapPicture(), 1024, 512, 24); },
        [&] { style::SaveTarga(context, "Assets/Images/Menu/FreePlay.tga", FreePlayPicture(), 1024, 512, 24); },
    });
}

const AssetGenerator kWorldMapPictures("visual.pictures.worldmap", &WriteWorldMapPictures);
} // namespace
