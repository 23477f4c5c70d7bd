/*
 * Paints small emblems into the caller's image, building each from a few shapes laid down back to
 * front. Later fills cover earlier ones, so the order of the statements is the depth order, and a
 * shadow or glow goes down before the shape it belongs to. Apart from the cog, which takes
 * fractions of size directly, the functions set s = size / 100 and write their offsets in
 * hundredths of the size, with y growing downward. No state is kept between calls and the image
 * isn't cleared, so an emblem lands on whatever was painted there before.
 */
#include "story/Emblems.h"

#include "common/Paint.h"
#include "story/Props.h"
#include "visual/Style.h"

#include <cmath>

namespace story {
namespace {

constexpr float kTau = 6.2831853f;
const Color kInkBlack = Rgb(30, 24, 30);

} // namespace

// Walks once round the rim to collect its corners, then cuts the axle hole out of the polygon
// before painting, so that the shadow and the gold both leave the hole open.
void DrawCog(Image& image, float cx, float cy, float size)
{
    const float outer = size * 0.5f, inner = size * 0.4f;
    std::vector<Vec2> rim;
    const int teeth = 10;
    for (int i = 0; i < teeth * 4; ++i) {
        const float a = kTau * i / (teeth * 4);
        // Of four successive points the middle two lie on the outer radius, which gives a tooth
        // its sloping sides. At 9 degrees a point, the first tooth climbs from 0 to 9, stays out
        // until 18 and is back in at 27; the gap lasts until 36. The pattern depends on the four
        // points a tooth used in the loop bound and the angle.
        const float r = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
        rim.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    const Shape cog = Subtract(Polygon(rim), Circle(cx, cy, size * 0.14f));
    DropShadow(image, cog, size * 0.03f, size * 0.03f, 0.5f);
    Fill(image, cog, style::Gold(cog, size * 0.05f));
    // Dark dots rather than bars: at size 100 they reach from 20 to 32 pixels off the centre,
    // between the axle hole at 14 and the gaps of the rim at 40.
    for (int spoke = 0; spoke < 5; ++spoke) {
        const float a = kTau * spoke / 5 + 0.3f;
        Fill(image, Circle(cx + size * 0.26f * std::cos(a), cy + size * 0.26f * std::sin(a), size * 0.06f), Rgb(70, 44, 20));
    }
}

void DrawAnvilAndHammer(Image& image, float cx, float cy, float size)
{
    const float s = size / 100.0f;
    const Shape anvil = Polygon({{cx - 50 * s, cy - 6 * s}, {cx + 34 * s, cy - 6 * s}, {cx + 50 * s, cy - 16 * s},
                                 {cx + 40 * s, cy + 4 * s}, {cx + 14 * s, cy + 8 * s}, {cx + 20 * s, cy + 30 * s},
                                 {cx - 26 * s, cy + 30 * s}, {cx - 18 * s, cy + 8 * s}, {cx - 40 * s, cy + 4 * s}});
    DropShadow(image, anvil, 3 * s, 4 * s, 0.5f);
    Fill(image, anvil, style::Silver(anvil, 4 * s));
    Fill(image, Segment({cx - 8 * s, cy - 14 * s}, {cx + 30 * s, cy - 52 * s}, 3.5f * s), Rgb(130, 80, 40));
    const Shape head = Polygon({{cx - 26 * s, cy - 26 * s}, {cx - 12 * s, cy - 40 * s}, {cx + 2 * s, cy - 26 * s}, {cx - 12 * s, cy - 12 * s}});
    Fill(image, head, style::Silver(head, 3 * s));
    // Steps 9 units to the right each time and lifts the odd ones by 10, so the heights alternate
    // between 20 and 30 units above the centre. Drawn last, the sparks show in front of the hammer
    // head.
    for (int i = 0; i < 5; ++i) // sparks
        Fill(image, Star(cx - 30 * s + i * 9 * s, cy - 20 * s - (i % 2) * 10 * s, 3.5f * s, 1.2f * s, 4), Rgb(255, 220, 120));
}

void DrawPalette(Image& image, float cx, float cy, float size)
{
    const float s = size / 100.0f;
    // The thumb hole is part of the shape itself, so the shadow and the wood leave it open and the
    // background shows through.
    const Shape palette = Subtract(Ellipse(cx, cy, 50 * s, 38 * s), Circle(cx + 22 * s, cy + 16 * s, 8 * s));
    DropShadow(image, palette, 3 * s, 4 * s, 0.5f);
    Fill(image, palette, [&](float x, float y, float) { return style::Wood(x, y, 9, false, Rgb(200, 150, 96)); });
    static const Color paints[] = {Rgb(220, 50, 50), Rgb(250, 200, 50), Rgb(60, 170, 80), Rgb(50, 110, 220), Rgb(250, 250, 250)};
    for (int i = 0; i < 5; ++i) {
        // From 2.6 to 4.8 radians, which with y downward runs from the lower left, up the left
        // side, to the top. That keeps the dabs away from the thumb hole at the lower right. On
        // their 32 by 22 ellipse, with radius 8, they stay inside the 50 by 38 board.
        const float a = 2.6f + 0.55f * i;
        Fill(image, Circle(cx + 32 * s * std::cos(a), cy + 22 * s * std::sin(a), 8 * s), paints[i]);
    }
    Fill(image, Segment({cx + 4 * s, cy + 6 * s}, {cx + 52 * s, cy - 40 * s}, 2.5f * s), Rgb(150, 90, 40));
    // The bristles come after the handle and are thicker, so they cover its lower end.
    Fill(image, Segment({cx + 2 * s, cy + 8 * s}, {cx + 8 * s, cy + 2 * s}, 4 * s), Rgb(60, 110, 220));
}

void DrawPencil(Image& image, float cx, float cy, float size)
{
    const float s = size / 100.0f;
    // Turns pencil coordinates into image coordinates: `along` runs from the point at -48 to the
    // eraser's end at 58, `across` is the distance from the axis. The parts below share their end
    // values (40, 50, -30), so they meet without gaps; moving one joint means changing both
    // neighbours.
    auto p = [&](float along, float across) {
        const float a = -0.7f; // the pencil lies diagonally, its point at the bottom left
        return Vec2{cx + along * std::cos(a) * s - across * std::sin(a) * s, cy - along * std::sin(a) * s - across * std::cos(a) * s};
    };
    const Shape body = Polygon({p(-30, -8), p(40, -8), p(40, 8), p(-30, 8)});
    DropShadow(image, body, 3 * s, 4 * s, 0.5f);
    Fill(image, body, Rgb(250, 196, 40));
    Fill(image, Polygon({p(40, -8), p(50, -8), p(50, 8), p(40, 8)}), Rgb(180, 180, 190));
    Fill(image, Polygon({p(50, -8), p(58, -6), p(58, 6), p(50, 8)}), Rgb(240, 140, 150));
    Fill(image, Polygon({p(-30, -8), p(-48, 0), p(-30, 8)}), Rgb(236, 200, 150));
    // The lead has to stay within the wooden cone. At -41 the cone is 8 * 7 / 18 = 3.1 units to
    // either side of the axis, so 3 just fits.
    Fill(image, Polygon({p(-41, -3), p(-48, 0), p(-41, 3)}), kInkBlack);
    // the line it is drawing, a wave that ends at its point
    const Vec2 tip = p(-48, 0);
    // At t = 1 the x offset vanishes and the sine has made a full turn, so the curve closes
    // exactly on the tip; at t = 0 it starts 44 units to the left at the same height.
    auto at = [&](float t) { return Vec2{tip.x - 44 * s * (1 - t), tip.y + 8 * s * std::sin(t * kTau)}; };
    for (int i = 0; i < 24; ++i)
        Fill(image, Segment(at(i / 24.0f), at((i + 1) / 24.0f), 1.4f * s), kInkBlack);
}

void DrawSoundWave(Image& image, float cx, float cy, float size)
{
    const float s = size / 100.0f;
    // Sixty straight pieces for four waves, fifteen a wave. Each piece starts at the point where
    // the one before it ended, so the line has no breaks.
    for (int i = 0; i < 60; ++i) {
        auto at = [&](float t) {
            // Half a sine over the whole width: the swing is nothing at both ends and reaches its
            // limit of 30 units only near the middle.
            const float envelope = std::sin(t * 3.14159f);
            return Vec2{cx - 50 * s + 100 * s * t, cy - 30 * s * envelope * std::sin(t * kTau * 4)};
        };
        const Shape piece = Segment(at(i / 60.0f), at((i + 1) / 60.0f), 2.6f * s);
        Glow(image, piece, 5 * s, Rgb(120, 220, 255, 0.5f));
        Fill(image, piece, Rgb(160, 240, 255));
    }
    DrawMusicNote(image, cx + 36 * s, cy - 30 * s, 14 * s, Rgb(255, 214, 90), 0.2f, 0.3f);
}

void DrawDrum(Image& image, float cx, float cy, float size)
{
    const float s = size / 100.0f;
    const Shape shell = Union(RoundRect(cx - 40 * s, cy - 20 * s, cx + 40 * s, cy + 30 * s, 4 * s), Ellipse(cx, cy + 30 * s, 40 * s, 10 * s));
    DropShadow(image, shell, 3 * s, 4 * s, 0.5f);
    // Brightest 12 units left of the middle and darker to both sides, which makes the shell look
    // round: 1.1 there, 0.82 at the left edge and 0.58 at the right.
    Fill(image, shell, [&](float x, float, float) { return Scaled(Rgb(190, 50, 44), 1.1f - 0.4f * std::abs(x - cx + 12 * s) / (40 * s)); });
    // Each turn goes down over 6.6 units and up again to 13.3, where the next begins; six turns
    // take 79.8 of the shell's 80 units.
    for (int i = 0; i < 6; ++i) { // the zigzag cord
        const float x0 = cx - 40 * s + i * 13.3f * s;
        Fill(image, Segment({x0, cy - 16 * s}, {x0 + 6.6f * s, cy + 30 * s}, 1.3f * s), Rgb(240, 220, 170));
        Fill(image, Segment({x0 + 6.6f * s, cy + 30 * s}, {x0 + 13.3f * s, cy - 16 * s}, 1.3f * s), Rgb(240, 220, 170));
    }
    Fill(image, Ellipse(cx, cy - 20 * s, 40 * s, 11 * s), Rgb(244, 232, 204));
    Fill(image, Ring(cx, cy - 20 * s, 40 * s, 2 * s), Rgb(150, 100, 50));
    Fill(image, Segment({cx + 10 * s, cy - 24 * s}, {cx + 46 * s, cy - 56 * s}, 2.2f * s), Rgb(130, 80, 40));
    Fill(image, Circle(cx + 10 * s, cy - 24 * s, 4 * s), Rgb(240, 230, 210));
    Fill(image, Segment({cx - 12 * s, cy - 26 * s}, {cx - 44 * s, cy - 54 * s}, 2.2f * s), Rgb(130, 80, 40));
    Fill(image, Circle(cx - 12 * s, cy - 26 * s, 4 * s), Rgb(240, 230, 210));
}

void DrawQuillAndInk(Image& image, float cx, float cy, float size)
{
    const float s = size / 100.0f;
    const Shape pot = Union(RoundRect(cx - 22 * s, cy + 4 * s, cx + 22 * s, cy + 38 * s, 8 * s), RoundRect(cx - 12 * s, cy - 4 * s, cx + 12 * s, cy + 8 * s, 2 * s));
    DropShadow(image, pot, 3 * s, 4 * s, 0.5f);
    Fill(image, pot, Rgb(40, 40, 60));
    Fill(image, RoundRect(cx - 16 * s, cy + 10 * s, cx - 10 * s, cy + 30 * s, 3 * s), Rgb(110, 110, 150, 0.7f));
    const Shape feather = Polygon({{cx + 2 * s, cy - 2 * s}, {cx + 20 * s, cy - 40 * s}, {cx + 44 * s, cy - 62 * s}, {cx + 36 * s, cy - 30 * s}, {cx + 10 * s, cy - 6 * s}});
    // The blend is driven mostly by x and slightly by height. It is about 0.06 at the feather's
    // foot and would be 1.31 at its tip, so the clamp is needed to keep Mix within its two
    // colours.
    Fill(image, feather, [&](float x, float y, float) { return Mix(Rgb(250, 250, 246), Rgb(200, 210, 226), std::clamp((x - cx) / (44 * s) + (cy - y) / (200 * s), 0.0f, 1.0f)); });
    Fill(image, Segment({cx, cy + 2 * s}, {cx + 40 * s, cy - 58 * s}, 1.2f * s), Rgb(150, 150, 160));
}

void DrawOpenBook(Image& image, float cx, float cy, float size)
{
    const float s = size / 100.0f;
    // One page is written for both sides, with `side` mirroring x. This also reverses the order of
    // the polygon's corners for the left page. The right page comes second, so its cover spills
    // over the left page's inner edge.
    for (float side : {-1.0f, 1.0f}) {
        const Shape page = Polygon({{cx, cy - 24 * s}, {cx + side * 50 * s, cy - 32 * s}, {cx + side * 50 * s, cy + 24 * s}, {cx, cy + 32 * s}});
        DropShadow(image, page, 3 * s, 4 * s, 0.45f);
        Fill(image, Grown(page, 3 * s), Rgb(120, 50, 40));
        Fill(image, page, [&](float x, float y, float) { return style::Parchment(x, y, 12); });
        for (int line = 0; line < 5; ++line) {
            // The lines rise 6 units over 34, close to the page's own slope of 8 over 50, so the
            // text seems to lie on the tilted paper.
            const float y0 = cy - 16 * s + line * 9 * s;
            Fill(image, Segment({cx + side * 8 * s, y0}, {cx + side * 42 * s, y0 - 6 * s}, 0.9f * s), Rgb(90, 60, 40, 0.7f));
        }
    }
    // Covers the seam where the two pages meet, so it has to come after the loop.
    Fill(image, Segment({cx, cy - 24 * s}, {cx, cy + 32 * s}, 1.2f * s), Rgb(120, 80, 50));
}

void DrawSpeechScroll(Image& image, float cx, float cy, float size)
{
    const float s = size / 100.0f;
    const Shape bubble = Union(RoundRect(cx - 46 * s, cy - 30 * s, cx + 46 * s, cy + 22 * s, 20 * s),
                               Polygon({{cx - 24 * s, cy + 12 * s}, {cx - 36 * s, cy + 44 * s}, {cx - 4 * s, cy + 18 * s}}));
    DropShadow(image, bubble, 3 * s, 4 * s, 0.5f);
    // The outline is the same shape grown by 3 units and painted underneath; only its margin stays
    // visible once the bubble is filled.
    Fill(image, Grown(bubble, 3 * s), Rgb(70, 40, 20));
    Fill(image, bubble, Rgb(255, 250, 236));
    // Radii 16, 28 and 40 round one centre. The box starts at that centre's x, so it keeps only
    // the right halves, and it is large enough not to trim them elsewhere.
    for (int i = 0; i < 3; ++i) // sound rings coming out of it
        Fill(image, Intersect(Ring(cx - 30 * s, cy - 4 * s, (16 + 12 * i) * s, 2.4f * s), RoundRect(cx - 30 * s, cy - 60 * s, cx + 60 * s, cy + 60 * s, 0)),
             Rgb(70, 120, 200));
}

void DrawMagnifyingGlass(Image& image, float cx, float cy, float size)
{
    const float s = size / 100.0f;
    Fill(image, Segment({cx + 14 * s, cy + 14 * s}, {cx + 44 * s, cy + 44 * s}, 6 * s), Rgb(110, 64, 30));
    const Shape rim = Ring(cx - 8 * s, cy - 8 * s, 30 * s, 5 * s);
    DropShadow(image, rim, 3 * s, 4 * s, 0.5f);
    // The glass is mostly transparent, so the background still shows through. It comes before the
    // rim, which then covers its edge.
    Fill(image, Circle(cx - 8 * s, cy - 8 * s, 26 * s), Rgb(200, 230, 255, 0.35f));
    Fill(image, rim, style::Gold(rim, 3 * s));
    // The box ends at the lens centre in both directions, which leaves just the upper left quarter
    // of the ring as a glint.
    Fill(image, Intersect(Ring(cx - 8 * s, cy - 8 * s, 18 * s, 2.5f * s), RoundRect(cx - 40 * s, cy - 40 * s, cx - 8 * s, cy - 8 * s, 0)),
         Rgb(255, 255, 255, 0.8f));
    // a tiny bug under the glass, found
    Fill(image, Ellipse(cx - 8 * s, cy - 6 * s, 7 * s, 5 * s), Rgb(60, 140, 60));
    for (float side : {-1.0f, 1.0f})
        Fill(image, Segment({cx - 8 * s + side * 4 * s, cy - 10 * s}, {cx - 8 * s + side * 8 * s, cy - 16 * s}, 0.8f * s), kInkBlack);
}

void DrawHeart(Image& image, float cx, float cy, float size)
{
    const float s = size / 100.0f;
    // The lobes overlap in the middle, being 20 units off centre with radius 24. The lower part's
    // side corners lie 24.2 units from the lobe centres, practically on the circles, so the
    // outline runs on without a step.
    const Shape heart = Union(Union(Circle(cx - 20 * s, cy - 12 * s, 24 * s), Circle(cx + 20 * s, cy - 12 * s, 24 * s)),
                              Polygon({{cx - 42 * s, cy - 2 * s}, {cx, cy + 44 * s}, {cx + 42 * s, cy - 2 * s}, {cx, cy - 12 * s}}));
    Glow(image, heart, 14 * s, Rgb(255, 120, 120, 0.6f));
    Fill(image, heart, style::FacetedGem(Rgb(220, 40, 60), cx, cy - 4 * s, 44 * s, 10));
}

} // namespace story
