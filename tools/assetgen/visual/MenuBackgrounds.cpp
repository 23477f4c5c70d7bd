// The menu pages' backgrounds (800 x 600, 24-bit bitmaps): the two splash pages, the main
// menu, options, difficulty, loading, the score pages, victory, defeat and the test page.
// Pages that print black text get a parchment where the text goes.
#include "Generator.h"
#include "common/Noise.h"
#include "common/Parallel.h"
#include "common/Random.h"
#include "visual/Style.h"

#include <cmath>
#include <string>

namespace {
// Many coordinates below are written for this size, such as 400 for the middle, so changing it
// means changing the pages too.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Eight upright planks, each 100 pixels wide. Every plank shifts the grain by another 157 pixels
// and uses its own seed, so the pattern does not run across the joints. Brightness falls to 0.6 at
// a joint and is full from 7 pixels inward: x = 350 is plank 3, 50 pixels in, and keeps its
// colour.
Image WoodWall(std::uint32_t seed, Color tint = Rgb(104, 62, 32))
{
    Image image(kWidth, kHeight);
    FillAll(image, [&](float x, float y, float) {
        const int plank = static_cast<int>(x) / 100;
        const float inPlank = std::fmod(x, 100.0f);
        return Scaled(style::Wood(x, y + plank * 157.0f, seed + plank, true, tint),
                      0.6f + 0.4f * SmoothStep(0.0f, 7.0f, inPlank) * SmoothStep(0.0f, 7.0f, 100 - inPlank));
    });
    return image;
}

// Lays a dark brown over the picture whose opacity grows with distance from the centre. The
// distance is scaled per axis, giving about 0.83 at the middle of each edge and 1.18 in the
// corners, so the corners darken most. What is drawn afterwards is not darkened.
void Vignette(Image& image, float strength)
{
    FillAll(image, [&](float x, float y, float) {
        const float r = std::hypot((x - kWidth * 0.5f) / (kWidth * 0.6f), (y - kHeight * 0.5f) / (kHeight * 0.6f));
        return Color{0.03f, 0.01f, 0.0f, strength * SmoothStep(0.55f, 1.25f, r)};
    });
}

void Sky(Image& image, const Color& top, const Color& horizon, float horizonY, std::uint32_t seed, int stars)
{
    // The power of 1.5 keeps the top colour dominant: halfway down, only about 0.35 of the horizon
    // colour is mixed in. The clamp holds the plain horizon colour below horizonY and keeps the
    // ratio from going negative.
    FillAll(image, [&](float, float y, float) { return Mix(top, horizon, std::pow(std::clamp(y / horizonY, 0.0f, 1.0f), 1.5f)); });
    Random random(seed);
    for (int i = 0; i < stars; ++i) {
        // Stars keep to the upper 80% of the sky and fade towards the horizon, to a fifth of their
        // opacity at the lowest. The order of the random draws fixes the layout for a seed, so
        // reordering them changes the picture.
        const float x = random.Range(0, kWidth), y = random.Range(0, horizonY * 0.8f);
        const float r = random.Range(0.6f, 1.6f);
        Fill(image, Circle(x, y, r), {1, 0.97f, 0.85f, random.Range(0.4f, 1.0f) * (1.0f - y / horizonY)});
    }
}

// A ridge of hills from x = 0 to the right edge around height y.
void Hills(Image& image, float y, float height, const Color& color, std::uint32_t seed)
{
    const ValueNoise noise(seed);
    // The outline starts and ends 2 pixels below the picture, so the soft lower edge of the fill
    // stays out of sight.
    std::vector<Vec2> outline{{0, kHeight + 2.0f}};
    // Steps of 8 end exactly on 800, the right edge. With a width that is not a multiple of 8 the
    // last ridge point would fall short of it. The noise is subtracted because y grows downward.
    for (int x = 0; x <= kWidth; x += 8)
        outline.push_back({static_cast<float>(x), y - height * noise.Fractal(x / 160.0f, 0.5f, 3)});
    outline.push_back({static_cast<float>(kWidth), kHeight + 2.0f});
    Fill(image, Polygon(outline), color);
}

void Castle(Image& image, float x, float ground, float scale, const Color& color)
{
    // cx is the tower's middle and height runs up from ground. The three battlements start at 0,
    // 0.4 and 0.8 of the width and are 0.2 wide, so they span it exactly with two equal gaps. They
    // reach 1 pixel into the wall to hide the seam.
    auto tower = [&](float cx, float width, float height) {
        Fill(image, RoundRect(cx - width * 0.5f, ground - height, cx + width * 0.5f, ground, 0), color);
        for (int i = 0; i < 3; ++i)
            Fill(image, RoundRect(cx - width * 0.5f + i * width * 0.4f, ground - height - width * 0.2f,
                                  cx - width * 0.5f + i * width * 0.4f + width * 0.2f, ground - height + 1, 0),
                 color);
        // The roof sits on the battlements and overhangs by a tenth of the width on each side.
        Fill(image, Polygon({{cx - width * 0.6f, ground - height - width * 0.2f}, {cx, ground - height - width * 1.1f},
                             {cx + width * 0.6f, ground - height - width * 0.2f}}),
             color);
    };
    Fill(image, RoundRect(x - 80 * scale, ground - 70 * scale, x + 80 * scale, ground, 0), color);
    tower(x - 80 * scale, 34 * scale, 120 * scale);
    tower(x + 80 * scale, 34 * scale, 110 * scale);
    // The tallest tower comes last, in front of the wall.
    tower(x, 44 * scale, 170 * scale);
    // The fixed seed gives the same windows on every run.
    Random random(7001);
    for (int i = 0; i < 9; ++i) { // lit windows
        const float wx = x + random.Range(-90, 86) * scale, wy = ground - random.Range(30, 150) * scale;
        Fill(image, RoundRect(wx, wy, wx + 4 * scale, wy + 7 * scale, 1), Rgb(255, 200, 90));
    }
}

// The frame extends 6 pixels beyond the given rectangle. The order matters: gold fills the whole
// grown shape, and the parchment then covers all but that 6 pixel band.
void Panel(Image& image, float left, float top, float right, float bottom, std::uint32_t seed)
{
    const Shape shape = RoundRect(left, top, right, bottom, 12);
    DropShadow(image, shape, 6, 14, 0.7f);
    Fill(image, Grown(shape, 6), style::Gold(Grown(shape, 6), 5));
    style::ParchmentPanel(image, shape, seed);
}

void Emblem(Image& image, float cx, float cy, float r, std::uint32_t seed)
{
    Glow(image, Circle(cx, cy, r), r * 0.5f, {1, 0.8f, 0.35f, 0.6f});
    const Shape ring = Ring(cx, cy, r * 0.92f, r * 0.08f);
    Fill(image, Circle(cx, cy, r * 0.85f), [&](float x, float y, float) { return Scaled(style::Wood(x, y, seed, false, Rgb(90, 40, 26)), 0.8f); });
    Fill(image, ring, style::Gold(ring, r * 0.06f));
}

Image Studio()
{
    Image image(kWidth, kHeight);
    FillAll(image, [](float x, float y, float) {
        // The lower corners are about 525 pixels from the centre of the light, more than the
        // radius of 500, hence the clamp.
        const float r = std::hypot(x - 400, y - 260) / 500.0f;
        return Mix(Rgb(40, 24, 50), Rgb(6, 4, 10), std::clamp(r, 0.0f, 1.0f));
    });
    Emblem(image, 400, 250, 130, 7101);
    style::Lute(image, 400, 292, 62);
    TextStyle title = style::TitleText(60);
    title.glow = 10;
    title.glowColor = {1, 0.7f, 0.3f, 0.5f};
    DrawText(image, "Bardwyn Studios", 400, 470, title, Align::Center);
    return image;
}

Image Company()
{
    Image image(kWidth, kHeight);
    // Red velvet curtains.
    FillAll(image, [](float x, float y, float) {
        // The inner sine bends the folds sideways as they fall; a fold repeats about every 105
        // pixels. The cloth is brightest towards the bottom, where the factor in y reaches 1.
        const float fold = 0.5f + 0.5f * std::sin(x * 0.06f + 0.6f * std::sin(y * 0.01f));
        return Scaled(Rgb(130, 18, 24), 0.35f + 0.65f * fold * (0.7f + 0.3f * y / kHeight));
    });
    const Shape shield = Polygon({{310, 120}, {490, 120}, {490, 260}, {400, 370}, {310, 260}});
    DropShadow(image, shield, 8, 14, 0.7f);
    Fill(image, Grown(shield, 10), style::Gold(Grown(shield, 10), 8));
    Fill(image, shield, Rgb(30, 40, 90));
    // A harp on the shield.
    const Shape frame = Subtract(Polygon({{350, 150}, {450, 170}, {445, 330}, {360, 320}}),
                                 Polygon({{368, 172}, {432, 186}, {428, 312}, {374, 304}}));
    Fill(image, frame, style::Gold(frame, 4));
    // Six strings; each starts 2 pixels lower than the one before, following the slope of the
    // harp's upper beam.
    for (int i = 0; i < 6; ++i)
        Fill(image, Segment({376 + i * 10.0f, 178 + i * 2.0f}, {378 + i * 9.0f, 306}, 1.0f), Rgb(240, 230, 200));
    TextStyle title = style::TitleText(56);
    DrawText(image, "Hearth & Harp Games", 400, 470, title, Align::Center);
    Vignette(image, 0.8f);
    return image;
}

Image MainMenu()
{
    Image image(kWidth, kHeight);
    // Painted from back to front: sky, moon, far hills, castle, then two nearer and darker ridges.
    // Reordering would put distant things over near ones.
    Sky(image, Rgb(16, 20, 52), Rgb(230, 120, 60), 420, 7201, 140);
    Fill(image, Circle(620, 110, 34), Rgb(250, 240, 210));
    Glow(image, Circle(620, 110, 34), 30, {1, 0.95f, 0.8f, 0.4f});
    Hills(image, 430, 120, Rgb(60, 40, 60), 7202);
    Castle(image, 610, 350, 1.0f, Rgb(40, 24, 40));
    Hills(image, 500, 90, Rgb(30, 20, 30), 7203);
    Hills(image, 560, 50, Rgb(14, 8, 12), 7204);
    TextStyle logo = style::TitleText(110);
    logo.glow = 16;
    logo.glowColor = {1, 0.6f, 0.2f, 0.6f};
    DrawText(image, "Bardwyn", 400, 140, logo, Align::Center);
    TextStyle subtitle = style::LabelText(26);
    subtitle.family = "Z003";
    subtitle.bold = false;
    DrawText(image, "A Minstrel's Quest", 400, 186, subtitle, Align::Center);
    return image;
}

// The vignette comes after the panel, so it dims wood and parchment together. Marks that the
// callers add afterwards keep their full colour.
Image ParchmentPage(std::uint32_t seed, float left, float top, float right, float bottom)
{
    Image image = WoodWall(seed);
    Panel(image, left, top, right, bottom, seed + 1);
    Vignette(image, 0.6f);
    return image;
}

Image Options()
{
    Image image = ParchmentPage(7301, 110, 90, 690, 540);
    for (float y : {198.0f, 244.0f, 290.0f, 336.0f}) // small gems beside the four settings
        Fill(image, Star(330, y, 9, 4, 4), style::Gold(Star(330, y, 9, 4, 4), 3));
    return image;
}

Image Difficulty()
{
    Image image(kWidth, kHeight);
    FillAll(image, [](float x, float y, float) {
        // Dark castle stone.
        const float row = std::floor(y / 50.0f);
        // Each row is shifted by another 37 pixels, so the upright joints of neighbouring rows do
        // not line up: row 1 by 37, row 3 by 111, which is 21 within a 90 pixel stone.
        const float bx = std::fmod(x + row * 37.0f, 90.0f), by = std::fmod(y, 50.0f);
        // Zero on a joint and one from 3 pixels away. Multiplying the two directions darkens
        // upright and level joints alike.
        const float mortar = SmoothStep(0.0f, 3.0f, std::min(bx, 90 - bx)) * SmoothStep(0.0f, 3.0f, std::min(by, 50 - by));
        // The seed must stay constant, so that all pixels sample the same noise field.
        const float stone = ValueNoise(7401).Fractal(x / 30.0f, y / 30.0f, 3);
        return Scaled(Rgb(70, 64, 70), (0.5f + 0.5f * stone) * (0.4f + 0.6f * mortar));
    });
    const Color colors[3] = {Rgb(40, 130, 60), Rgb(180, 130, 30), Rgb(160, 30, 30)};
    const float lefts[3] = {7, 279, 540};
    for (int i = 0; i < 3; ++i) {
        // Each banner is 210 pixels wide and starts 24 to the right of its entry in lefts: the
        // first spans 31 to 241, with its middle at 136.
        const float l = lefts[i] + 24, r = lefts[i] + 234, top = 70, bottom = 560;
        const float mid = (l + r) * 0.5f;
        // The middle point lies 50 pixels above the lower corners, which cuts the swallowtail.
        const Shape banner = Polygon({{l, top}, {r, top}, {r, bottom}, {mid, bottom - 50}, {l, bottom}});
        DropShadow(image, banner, 8, 12, 0.7f);
        // d is negative inside the shape, so -d is the depth from the edge. The cloth is darkened
        // to 0.7 at its border and reaches full brightness 20 pixels in.
        Fill(image, banner, [&](float x, float, float d) {
            const float fold = 0.85f + 0.15f * std::sin((x - l) * 0.09f);
            return Scaled(colors[i], fold * (0.7f + 0.3f * SmoothStep(0.0f, 20.0f, -d)));
        });
        // Subtracting a copy shrunk by 8 leaves an 8 pixel border that follows the swallowtail.
        Fill(image, Subtract(banner, Grown(banner, -8)), style::Gold(banner, 6));
        const Shape rod = RoundRect(l - 16, top - 12, r + 16, top + 4, 8);
        Fill(image, rod, style::Gold(rod, 6));
        for (int s = 0; s <= i; ++s) { // one, two or three stars
            // Centres the row for any count: one star sits at mid, two at -26 and +26, three at
            // -52, 0 and +52.
            const float sx = mid + (s - i * 0.5f) * 52;
            const Shape star = Star(sx, 160, 24, 10, 5);
            Fill(image, star, style::Gold(star, 6));
        }
        // A dark hollow behind the label, so that the pale text reads on every colour (gold too).
        Fill(image, Ellipse(mid, 330, 86, 40), [](float, float, float d) {
            return Color{0.05f, 0.03f, 0.0f, 0.6f * SmoothStep(0.0f, 10.0f, -d)};
        });
    }
    Vignette(image, 0.7f);
    return image;
}

Image Loading() { return ParchmentPage(7501, 70, 150, 730, 470); }

Image ScoreInfo()
{
    // Wide enough for two columns of labels and figures with room between them.
    Image image = ParchmentPage(7601, 130, 60, 670, 520);
    for (float y : {120.0f, 470.0f}) {
        Fill(image, Segment({200, y}, {600, y}, 1.5f), Rgb(120, 70, 30));
        Fill(image, Star(400, y, 10, 4, 4), style::Gold(Star(400, y, 10, 4, 4), 3));
    }
    return image;
}

void Laurel(Image& image, float cx, float cy, float r)
{
    // side is -1 and then +1, mirroring one arc of nine leaves about cx.
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 9; ++i) {
            // The angles run from 27 to 135 degrees. As y grows downward, all the leaves lie below
            // cy, and both arcs pass the lowest point and overlap there.
            const float a = 3.1415927f * (0.15f + 0.075f * i);
            const float x = cx + side * std::cos(a) * r, y = cy + std::sin(a) * r * 0.9f;
            // Leaves point along the wreath, towards its top.
            const float tx = -side * std::sin(a) * 16, ty = std::cos(a) * 16 * 0.9f;
            // A four-cornered leaf: tail, side, tip, side. The sides lie at right angles to the
            // direction (tx, ty), at 0.4 of its length.
            const Shape leaf = Polygon({{x - tx, y - ty}, {x - ty * 0.4f, y + tx * 0.4f}, {x + tx, y + ty}, {x + ty * 0.4f, y - tx * 0.4f}});
            // The half of the leaf nearer the middle of the wreath is the lighter one.
            Fill(image, leaf, [&](float px, float, float) { return (px - x) * side < 0 ? Rgb(120, 170, 70) : Rgb(70, 120, 40); });
        }
}

Image Victory()
{
    Image image(kWidth, kHeight);
    FillAll(image, [](float x, float y, float) {
        const float r = std::hypot(x - 400, y - 80) / 700.0f;
        // Gives 18 rays around the centre. The factor must be a whole number, or a seam would show
        // where atan2 jumps from pi to -pi.
        const float rays = 0.5f + 0.5f * std::cos(std::atan2(y - 80, x - 400) * 18.0f);
        // r stays below 1 on this page, at most about 0.94 in the lower corners, so it needs no
        // clamp.
        return Mix(Mix(Rgb(255, 226, 140), Rgb(200, 120, 40), r), Rgb(255, 240, 190), 0.15f * rays * (1 - r));
    });
    Panel(image, 150, 110, 650, 540, 7701);
    Laurel(image, 400, 60, 120);
    TextStyle title = style::TitleText(64);
    title.glow = 10;
    DrawText(image, "Victory!", 400, 88, title, Align::Center);
    return image;
}

Image Defeat()
{
    Image image(kWidth, kHeight);
    FillAll(image, [](float x, float y, float) {
        // The unequal divisors stretch the clouds sideways. The next line fades them out towards
        // the bottom.
        const float cloud = ValueNoise(7801).Fractal(x / 120.0f, y / 70.0f, 5);
        return Mix(Rgb(30, 26, 40), Rgb(90, 80, 100), cloud * (1.0f - y / kHeight));
    });
    Hills(image, 560, 60, Rgb(16, 12, 18), 7802);
    Panel(image, 130, 110, 670, 540, 7803); // as wide as the score page's, for the same columns
    // This thin violet veil dulls all that is drawn so far, the parchment included. The swords and
    // the title come later and keep their full colours.
    FillAll(image, [](float, float, float) { return Color{0.15f, 0.1f, 0.2f, 0.25f}; });
    // A broken sword on each side.
    for (float side : {-1.0f, 1.0f}) {
        // The swords stand at x = 90 and 710. Their guards reach 30 pixels either way, to 120 and
        // from 680, just clear of the panel's frame at 124 and 676.
        const float x = 400 + side * 310;
        Fill(image, Polygon({{x - 8, 300}, {x + 8, 300}, {x + 6, 420}, {x - 2, 430}, {x - 6, 410}}), style::Silver(RoundRect(x - 8, 300, x + 8, 430, 2), 4));
        Fill(image, RoundRect(x - 30, 290, x + 30, 300, 4), style::Gold(RoundRect(x - 30, 290, x + 30, 300, 4), 3));
        Fill(image, RoundRect(x - 5, 250, x + 5, 290, 3), Rgb(80, 40, 20));
    }
    TextStyle title = style::TitleText(64);
    title.fill = Rgb(230, 220, 230);
    title.fillBottom = Rgb(150, 130, 160);
    DrawText(image, "Defeat", 400, 88, title, Align::Center);
    return image;
}

Image TestPage()
{
    Image image = ParchmentPage(7901, 40, 40, 760, 560);
    for (float inset : {70.0f, 78.0f})
        Fill(image, Subtract(RoundRect(inset, inset, kWidth - inset, kHeight - inset, 6),
                             RoundRect(inset + 2, inset + 2, kWidth - inset - 2, kHeight - inset - 2, 5)),
             Rgb(120, 70, 30));
    return image;
}

void WriteMenuBackgrounds(const AssetContext& context)
{
    struct Page {
        const char* name;
        Image (*draw)();
    };
    // The table is static, so the references the jobs keep to its entries stay valid. A name is
    // also the file's stem, so changing it changes the path written.
    static const Page pages[] = {{"Studio", Studio},     {"Company", Company},     {"Main", MainMenu},   {"Options", Options},
                                 {"Difficulty", Difficulty}, {"Loading", Loading}, {"ScoreInfo", ScoreInfo}, {"Victory", Victory},
                                 {"Defeat", Defeat},     {"Test", TestPage}};
    std::vector<std::function<void()>> jobs;
    // One job per page, each drawing into its own Image. The jobs also hold context by reference,
    // so they must not run after this function has returned.
    for (const Page& page : pages)
        jobs.push_back([&context, &page] {
            style::SaveBitmap(context, std::string("Assets/Images/Menu/Backgrounds/") + page.name + ".bmp", page.draw(), kWidth, kHeight);
        });
    RunJobs(jobs);
}

const AssetGenerator kMenuBackgrounds("visual.pictures.backgrounds", &WriteMenuBackgrounds);
} // namespace
