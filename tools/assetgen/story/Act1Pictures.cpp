// Act one: the village at dusk, the morning the music went, the heroes in the tavern and
// the Drunkard in its doorway.
#include "common/Random.h"
#include "common/Text.h"
#include "story/Figures.h"
#include "story/IllustrationPainters.h"
#include "story/Props.h"
#include "story/Scenery.h"
#include "visual/Style.h"

#include <cmath>

namespace story {
namespace {

// Paints the act-one pictures, each on a fresh image and from back to front, because a later call
// covers what an earlier one drew. The outdoor pictures layer sky, ridges, peak and village; the
// indoor ones start from PaintTavernRoom and add furniture and figures. PaintVillage and
// PaintTavernRoom draw into the caller's image, so one set of houses or one room serves different
// scenes through its colours or floor height. StorybookFinish comes last in each picture, after
// the figures and lettering.
constexpr float kVillageLine = 650;

void EmberPeakOnTheHorizon(Image& image, const Color& rock, const Color& smoke, bool glowing)
{
    // The top lies at 560 - 240 = 320, so smoke and glow start a few pixels below it, at 322 and
    // 324. All three calls have to move together.
    Mountain(image, 830, 560, 180, 240, 18, rock);
    Smoke(image, 830, 322, 170, 30, smoke, 4);
    if (glowing)
        Light(image, 830, 324, 36, Rgb(255, 120, 40), 0.6f);
}

// The Dragon on the wing, a shape against the sky, heading left.
void FlyingDragon(Image& image, float x, float y, float size, const Color& color)
{
    // Shape coordinates are hundredths of the size, with u growing to the left and v growing
    // upwards. At x 800, y 150 and size 150 the scale is 1.5, so p(-40, 60) lands at (860, 60).
    const float s = size / 100.0f;
    auto p = [&](float u, float v) { return Vec2{x - u * s, y - v * s}; };
    Fill(image, Polygon({p(-10, 4), p(-40, 60), p(-52, 40), p(-78, 44), p(-66, 18), p(-84, 6), p(-30, -4)}), color);
    Fill(image, Polygon({p(6, 4), p(26, 56), p(40, 34), p(58, 30), p(30, -2)}), color);
    Fill(image, Ellipse(x, y, 42 * s, 12 * s), color);
    Fill(image, Union(Segment(p(30, 2), p(52, 12), 7 * s), Segment(p(52, 12), p(64, 8), 6 * s)), color);
    Fill(image, Ellipse(p(70, 8).x, p(70, 8).y, 10 * s, 6 * s), color);
    Fill(image, Polygon({p(74, 4), p(84, 0), p(76, 10)}), color); // jaws open
    Fill(image, Polygon({p(64, 12), p(58, 22), p(68, 13)}), color);
    Fill(image, Union(Segment(p(-36, -2), p(-70, -12), 6 * s), Segment(p(-70, -12), p(-100, -4), 3.5f * s)), color);
    Fill(image, Polygon({p(-98, -4), p(-110, 2), p(-108, -10)}), color);
}

// A ribbon of notes drawn from `from` to `to`, shrinking as they go: the Great Song leaving.
void StreamOfNotes(Image& image, Vec2 from, Vec2 to, float bend, int count, std::uint32_t seed)
{
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        // Takes the middle of each of the equal slices, so no note sits right on an end: with 16
        // notes t runs from 0.03125 to 0.96875.
        const float t = (i + 0.5f) / count;
        const float x = from.x + (to.x - from.x) * t + random.Range(-10, 10);
        // The term 4t(1 - t) is 0 at both ends and 1 halfway, so bend is the greatest lift in
        // pixels. From y 470 to 148 with a bend of 120, the middle lies at 309 - 120 = 189 before
        // the random shift.
        const float y = from.y + (to.y - from.y) * t - bend * 4 * t * (1 - t) + random.Range(-10, 10);
        DrawMusicNote(image, x, y, 20 - 11 * t, Rgb(250, 206, 80), random.Range(-0.5f, 0.5f), 0.35f);
    }
}

void Mill(Image& image, float x, float baseY, const Color& wall, const Color& roof)
{
    Cottage(image, x, baseY, 120, 150, wall, roof, Color{0, 0, 0, 0}, 31);
    // With the centre 45 above the base and a radius of 48, the wheel's rim dips 3 pixels below
    // the mill's foot.
    const float wheelX = x - 78, wheelY = baseY - 45, r = 48;
    Fill(image, Ring(wheelX, wheelY, r, 5), Scaled(wall, 0.6f));
    for (int spoke = 0; spoke < 8; ++spoke) {
        // Eight spokes are 45 degrees apart, and each ends in a 14-pixel square paddle centred on
        // the rim.
        const float a = 6.2831853f * spoke / 8;
        Fill(image, Segment({wheelX, wheelY}, {wheelX + r * std::cos(a), wheelY + r * std::sin(a)}, 2.5f), Scaled(wall, 0.6f));
        Fill(image, RoundRect(wheelX + r * std::cos(a) - 7, wheelY + r * std::sin(a) - 7, wheelX + r * std::cos(a) + 7,
                              wheelY + r * std::sin(a) + 7, 2),
             Scaled(wall, 0.5f));
    }
}

void Barrel(Image& image, float x, float baseY, float height)
{
    // Half the width, not the whole: a barrel 170 high gets 64.6 on either side of x.
    const float w = height * 0.38f;
    // The brightest column lies 0.3 w left of the middle, with factor 1.05. It falls to about 0.74
    // at the left edge and 0.47 at the right, which makes the side look round and lit from the
    // left.
    Fill(image, Ellipse(x, baseY - height * 0.5f, w, height * 0.52f), [&](float px, float, float) {
        return Scaled(Rgb(140, 88, 44), 1.05f - 0.45f * std::abs(px - x + w * 0.3f) / w);
    });
    for (float at : {0.2f, 0.5f, 0.8f})
        Fill(image, RoundRect(x - w * 0.98f, baseY - height * at - 3, x + w * 0.98f, baseY - height * at + 3, 2), Rgb(70, 60, 56));
}

void SpeechBubble(Image& image, float x, float y, const std::string& words, Vec2 towards)
{
    TextStyle text;
    text.family = "URW Bookman";
    text.bold = true;
    text.size = 34;
    text.fill = Rgb(60, 30, 16);
    // Measured with the style that is drawn later, so the bubble follows the words with 22 pixels
    // to spare on each side. Change the font or size above this line, not below it.
    const float width = TextWidth(words, text) + 44;
    // The tail's root lies inside the box, at y + 20 and y + 24 against a lower edge at y + 30, so
    // the union is one outline with no seam between them.
    const Shape bubble = Union(RoundRect(x - width * 0.5f, y - 34, x + width * 0.5f, y + 30, 26),
                               Polygon({{x - 18, y + 20}, {towards.x, towards.y}, {x + 10, y + 24}}));
    // Shadow, dark shape, light shape, in this order: the dark one is 3 pixels larger all round,
    // and what the light one leaves uncovered is the border.
    DropShadow(image, bubble, 4, 6, 0.5f);
    Fill(image, Grown(bubble, 3), Rgb(60, 30, 16));
    Fill(image, bubble, Rgb(255, 250, 236));
    DrawText(image, words, x, y + 12, text, Align::Center);
}

} // namespace

void PaintVillage(Image& image, const VillageLook& look)
{
    struct House {
        float x, width, height;
    };
    // The gap between 270 and 650 is kept for the tavern, which is painted afterwards at 462.
    static const House houses[] = {{120, 150, 150}, {270, 120, 130}, {650, 130, 140}, {800, 160, 160}, {935, 120, 120}};
    std::uint32_t seed = 11;
    for (const House& h : houses) {
        // The seed also staggers the foot of the house: 11 to 15 give offsets of 12, 0, 6, 12 and
        // 0 pixels. Another starting seed therefore moves the houses as well.
        Cottage(image, h.x, kVillageLine + (seed % 3) * 6.0f, h.width, h.height, look.wall, look.roof, look.window, seed);
        ++seed;
    }
    // the Leaky Tankard itself, bigger, with its sign
    Cottage(image, 462, kVillageLine + 8, 230, 210, Scaled(look.wall, 1.08f), look.roof, look.window, 7);
    Fill(image, Segment({560, 520}, {610, 520}, 2.5f), Scaled(look.wall, 0.5f));
    // The board spans 585 to 640, so its middle is at 612, where the tankard hangs. Bracket, board
    // and tankard are placed by fixed numbers and do not follow the tavern if it is moved.
    Fill(image, RoundRect(585, 524, 640, 566, 5), Scaled(look.wall, 0.75f));
    DrawTankard(image, 612, 561, 32, false);
    // Painted after the houses, with their feet 30 pixels lower, so the pines stand nearer and
    // frame both sides.
    for (float x : {30.0f, 995.0f})
        PineTree(image, x, kVillageLine + 30, 210, look.trees);
}

Image PaintAct1Title()
{
    Image image(kPictureWidth, kPictureHeight);
    Sky(image, {{0.0f, Rgb(26, 20, 58)}, {0.42f, Rgb(86, 48, 104)}, {0.66f, Rgb(226, 116, 92)}, {0.78f, Rgb(250, 182, 112)}});
    Stars(image, 5, 170, 330);
    Ridge(image, 540, 50, 180, 8, Rgb(96, 56, 96));
    // Goes between the two ridges, so the nearer one can overlap the mountain while the farther
    // one stays behind it.
    EmberPeakOnTheHorizon(image, Rgb(74, 40, 74), Rgb(90, 60, 90, 0.6f), true);
    Ridge(image, 610, 26, 240, 9, Rgb(56, 36, 60));
    PaintVillage(image, {Rgb(64, 44, 56), Rgb(50, 32, 44), Rgb(255, 206, 116), Rgb(34, 24, 32)});
    Ridge(image, 700, 10, 300, 12, Rgb(34, 24, 38));
    TitleLines(image, "Act One", "The Leaky Tankard", 190);
    StorybookFinish(image, 101);
    return image;
}

Image PaintAct1Silence()
{
    Image image(kPictureWidth, kPictureHeight);
    Sky(image, {{0.0f, Rgb(142, 152, 166)}, {0.7f, Rgb(200, 200, 196)}, {1.0f, Rgb(210, 206, 196)}});
    Ridge(image, 540, 46, 180, 8, Rgb(160, 160, 170));
    EmberPeakOnTheHorizon(image, Rgb(130, 124, 136), Rgb(80, 76, 84, 0.75f), false);
    Mist(image, 560, 50, Rgb(226, 226, 224, 0.8f), 3);
    Ridge(image, 610, 24, 240, 9, Rgb(136, 140, 136));
    // The houses and their places are those of the title picture; only the colours differ. The
    // window colour has zero alpha here, where the title passes a lamp yellow.
    PaintVillage(image, {Rgb(124, 118, 118), Rgb(98, 92, 96), Color{0, 0, 0, 0}, Rgb(76, 80, 78)});
    Mill(image, 190, 700, Rgb(120, 116, 112), Rgb(96, 90, 92));
    Ridge(image, 705, 10, 300, 12, Rgb(100, 104, 98));
    // The ribbon ends at (680, 148), between the dragon's jaws: at size 150 and x 800 they span
    // about 674 to 689. Moving or resizing the dragon means moving this end too.
    StreamOfNotes(image, {470, 470}, {680, 148}, 120, 16, 21);
    FlyingDragon(image, 800, 150, 150, Rgb(56, 44, 54));
    Mist(image, 720, 40, Rgb(226, 226, 224, 0.6f), 4);
    StorybookFinish(image, 102);
    return image;
}

void PaintTavernRoom(Image& image, float floorY)
{
    // Overwrites every pixel, so the room has to be painted before anything else in the picture.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const bool floor = y >= floorY;
            Color c = floor ? style::Wood(static_cast<float>(x), static_cast<float>(y), 5, false, Rgb(96, 58, 32))
                            : style::Wood(static_cast<float>(x), static_cast<float>(y), 3, true, Rgb(128, 80, 44));
            // Dark joints repeat every 38 rows on the floor, 2 rows thick and counted from floorY,
            // and every 72 columns on the wall, 3 columns thick.
            const bool seam = floor ? (y - static_cast<int>(floorY)) % 38 < 2 : x % 72 < 3;
            image.At(x, y) = seam ? Scaled(c, 0.45f) : c;
        }
    // The beams run 10 pixels past both sides so that their rounded ends fall outside the picture.
    Fill(image, RoundRect(-10, -10, kPictureWidth + 10, 66, 2), Rgb(58, 34, 20));
    for (float x : {48.0f, 976.0f})
        Fill(image, RoundRect(x - 24, 0, x + 24, floorY, 2), Rgb(66, 40, 22));
    Fill(image, RoundRect(-10, floorY - 8, kPictureWidth + 10, floorY + 4, 2), Rgb(52, 30, 18));
}

Image PaintAct1Heroes()
{
    Image image(kPictureWidth, kPictureHeight);
    PaintTavernRoom(image, 640);
    // shelf of bottles and tankards behind the heroes
    Fill(image, RoundRect(360, 250, 700, 262, 2), Rgb(70, 42, 24));
    static const Color bottles[] = {Rgb(60, 120, 70), Rgb(120, 50, 40), Rgb(80, 70, 150), Rgb(150, 110, 40)};
    // Tankards stand at places 1 and 4 and bottles at the other five. All rest on y = 250, the
    // upper edge of the shelf.
    for (int i = 0; i < 7; ++i) {
        const float x = 385 + i * 48;
        if (i % 3 == 1)
            DrawTankard(image, x, 250, 44, false);
        else
            Fill(image, Union(RoundRect(x - 10, 206, x + 10, 250, 5), RoundRect(x - 3, 188, x + 3, 210, 2)), bottles[i % 4]);
    }
    // the fireplace on the left, stones around a fire
    Fill(image, RoundRect(70, 330, 300, 650, 16), Rgb(110, 104, 100));
    Random stones(9);
    for (int i = 0; i < 40; ++i)
        Fill(image, Circle(stones.Range(78, 292), stones.Range(338, 640), stones.Range(10, 18)),
             Scaled(Rgb(128, 120, 112), stones.Range(0.75f, 1.1f)));
    // Covers the stones that fell within the opening, so only the surround keeps them. The glow
    // follows, then the flames, which stay crisp on top of it.
    Fill(image, RoundRect(108, 420, 262, 650, 60), Rgb(30, 16, 10));
    Light(image, 185, 600, 420, Rgb(255, 140, 50), 0.55f);
    for (int i = 0; i < 5; ++i) {
        const float x = 140 + i * 22;
        // Odd flames are 30 pixels taller, with tips at 530 instead of 560, and green rises from
        // 150 to 210, so they turn yellower to the right.
        Fill(image, Polygon({{x - 16, 640}, {x + 4, 560.0f - (i % 2) * 30.0f}, {x + 16, 640}}), Rgb(255, 150 + i * 15, 40, 0.9f));
    }
    for (float x : {380.0f, 660.0f})
        DrawLantern(image, x, 120, 34);
    // the heroes behind the table, the bard's lute leaning on it
    DrawWedge(image, {340, 700, 360, false});
    DrawMervin(image, {712, 702, 350, true});
    // The table comes after the heroes and hides part of their bodies, which puts them behind it.
    // What stands on it is placed at 558, just below its upper edge at 556.
    Fill(image, RoundRect(300, 556, 760, 586, 6), Rgb(110, 66, 34));
    Fill(image, RoundRect(300, 580, 760, 590, 4), Rgb(70, 40, 20));
    for (float x : {330.0f, 730.0f})
        Fill(image, RoundRect(x - 12, 586, x + 12, 720, 3), Rgb(86, 52, 28));
    DrawTankard(image, 420, 558, 50, false);
    DrawTankard(image, 590, 558, 50, true);
    Fill(image, RoundRect(520, 520, 532, 558, 3), Rgb(250, 240, 220));
    Light(image, 526, 512, 60, Rgb(255, 200, 90), 0.5f);
    Fill(image, Ellipse(526, 512, 4, 8), Rgb(255, 220, 120));
    DrawLute(image, 540, 660, 250, 0.35f);
    StorybookFinish(image, 103);
    return image;
}

Image PaintAct1Drunkard()
{
    Image image(kPictureWidth, kPictureHeight);
    PaintTavernRoom(image, 660);
    // the doorway to the night outside
    const Shape doorway = RoundRect(330, 150, 694, 690, 180);
    // The grown shape is painted first, and the doorway over it leaves an 18-pixel frame.
    Fill(image, Grown(doorway, 18), Rgb(70, 44, 26));
    Fill(image, doorway, [](float, float y, float) { return Mix(Rgb(16, 22, 56), Rgb(44, 60, 100), (y - 150) / 540); });
    // Stars and moon take no clipping shape, so they go on a layer of their own and only the part
    // inside the doorway is copied over.
    Image night(kPictureWidth, kPictureHeight);
    Stars(night, 12, 60, 560);
    Moon(night, 610, 250, 34);
    // A negative distance means inside, tested at the pixel's centre. The night colour is made
    // opaque and its own alpha becomes the weight, so a star pixel of alpha 0.25 adds a quarter of
    // its colour and the wall stays solid.
    for (int y = 0; y < night.Height(); ++y)
        for (int x = 0; x < night.Width(); ++x)
            if (doorway.distance(x + 0.5f, y + 0.5f) < 0)
                image.At(x, y) = Mix(image.At(x, y), WithAlpha(night.At(x, y), 1.0f), night.At(x, y).a);
    // The open door is hinged on the doorway's right edge at 694. Its free side is taller, 140 to
    // 700 against 170 to 690, so it seems to swing towards the viewer.
    Fill(image, Polygon({{694, 170}, {780, 140}, {780, 700}, {694, 690}}), Rgb(116, 70, 36));
    Fill(image, Circle(766, 430, 7), Rgb(200, 170, 90));
    Barrel(image, 170, 720, 170);
    Barrel(image, 860, 730, 150);
    DrawLantern(image, 230, 110, 36);
    DrawDrunkard(image, {512, 714, 500, false});
    SpeechBubble(image, 802, 248, "A jig!", {640, 330});
    StorybookFinish(image, 104);
    return image;
}

} // namespace story
