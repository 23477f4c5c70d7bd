/*
 * Paints the story's characters from simple shapes, back to front, so whatever must appear in
 * front is filled later. Each drawing function builds a Pen from its Placement and gives positions
 * in the figure's own units, u sideways and v upward from the ground, while the Pen turns them
 * into pixels. Shaders and the shapes not made by the Pen work in pixels, so there positions go
 * through pen.P and lengths through pen.S to keep the proportions at any height. The two figures
 * with plain round faces share a helper for eyes and cheeks, and the dragon also varies with its
 * mood.
 */
#include "story/Figures.h"

#include "common/Noise.h"
#include "story/Pen.h"
#include "story/Props.h"
#include "story/Scenery.h"

#include <cmath>

namespace story {
namespace {

const Color kSkin = Rgb(238, 190, 152);
const Color kInk = Rgb(38, 24, 20);
const Color kSteel = Rgb(168, 176, 188);
const Color kGold = Rgb(236, 188, 64);

// An upturned arc: a smile.
Shape Smile(const Pen& pen, float u, float v, float radius, float halfWidth)
{
    return Intersect(pen.Circle(u, v, radius + halfWidth), Subtract(pen.Box(u - radius - 1, v - radius - 1, u + radius + 1, v - radius * 0.2f),
                                                                     pen.Circle(u, v, radius - halfWidth)));
}

// Adds only eyes and translucent cheeks, so the head must be filled first. The height v is a
// reference line, not the eyes': for v = 78 and a spread of 3.6 the eyes sit at 79, 3.6 to either
// side, and the cheeks at 76, 5.1 to either side.
void Face(Image& image, const Pen& pen, float u, float v, float eyeSpread)
{
    Fill(image, pen.Circle(u - eyeSpread, v + 1, 1.4f), kInk);
    Fill(image, pen.Circle(u + eyeSpread, v + 1, 1.4f), kInk);
    Fill(image, pen.Circle(u - eyeSpread - 1.5f, v - 2, 2.0f), Rgb(240, 130, 120, 0.35f));
    Fill(image, pen.Circle(u + eyeSpread + 1.5f, v - 2, 2.0f), Rgb(240, 130, 120, 0.35f));
}

} // namespace

void DrawWedge(Image& image, const Placement& at)
{
    const Pen pen(at.x, at.baseY, at.height, at.facingLeft);
    const Color boots = Rgb(72, 46, 30), trousers = Rgb(96, 74, 52), mail = Rgb(128, 138, 150), tabard = Rgb(178, 42, 40);
    // shield arm behind, shield in front of the body
    Fill(image, pen.Line({-14, 63}, {-22, 46}, 4.5f), mail);
    // For the left leg the factor -1 swaps the box's left and right edges, so pen.Box has to take
    // them in either order. Boots reach up to 10 and trousers down to 7, an overlap that hides the
    // joint.
    for (float side : {-1.0f, 1.0f}) {
        Fill(image, pen.Box(side * 2.5f, 7, side * 9.5f, 37, 2), trousers);
        Fill(image, pen.Box(side * 2, 0, side * 11.5f, 10, 3), boots);
    }
    Fill(image, pen.Box(-15, 33, 15, 68, 6), mail);
    const ValueNoise rings(3);
    // Goes over the same box again with a dark colour whose opacity is the noise, so the mail
    // underneath shows through in patches. The cell size follows the figure's scale, but x and y
    // are image positions, so the pattern changes with where the figure stands.
    Fill(image, pen.Box(-15, 33, 15, 68, 6), [&](float x, float y, float) {
        return Rgb(20, 24, 30, 0.25f * rings.At(x / pen.S(1.6f), y / pen.S(1.6f)));
    });
    Fill(image, pen.Poly({{-11, 66}, {11, 66}, {13, 28}, {-13, 28}}), tabard);
    // Star works in pixels, so the centre and both radii are converted by hand; the same goes for
    // Ring further down.
    Fill(image, Star(pen.P(0, 51).x, pen.P(0, 51).y, pen.S(5.5f), pen.S(2.4f), 5), kGold);
    Fill(image, pen.Box(-14, 36, 14, 40, 1), Rgb(84, 50, 26));
    Fill(image, pen.Box(-3, 35.2f, 3, 40.8f, 1), kGold);
    for (float side : {-1.0f, 1.0f})
        Fill(image, pen.Circle(side * 15, 63, 6), kSteel);
    // sword arm and sword
    Fill(image, pen.Line({15, 63}, {24, 53}, 4.2f), mail);
    Fill(image, pen.Line({26.6f, 58}, {34, 106}, 2.6f), Rgb(214, 222, 232));
    // Same ends as the blade but much thinner, which leaves a darker ridge along its middle. A
    // change to the blade's ends has to be made in both lines.
    Fill(image, pen.Line({26.6f, 58}, {34, 106}, 0.6f), Rgb(150, 160, 176));
    Fill(image, pen.Line({19.5f, 58.8f}, {33.3f, 56.6f}, 1.6f), kGold);
    Fill(image, pen.Line({26.3f, 56}, {25.0f, 48}, 1.5f), Rgb(90, 54, 30));
    Fill(image, pen.Circle(24.8f, 47, 2.3f), kGold);
    // Comes after the grip, so the fist closes round it.
    Fill(image, pen.Circle(25.5f, 53, 4), kSkin);
    // shield
    const Shape shield = pen.Circle(-22, 45, 17);
    Fill(image, shield, [&](float x, float y, float) {
        const Vec2 c = pen.P(-22, 45);
        // The light spot is shifted in pixels, up and to the left in the image, so it stays on
        // that side whichever way the figure faces. Brightness falls from 1.1 at the spot to about
        // 0.76 at the far lower right edge.
        return Scaled(Rgb(150, 96, 52), 1.1f - 0.4f * std::hypot(x - c.x + pen.S(6), y - c.y + pen.S(6)) / pen.S(30));
    });
    Fill(image, pen.Line({-22, 29}, {-22, 61}, 1.4f), Rgb(110, 66, 34));
    Fill(image, pen.Line({-38, 45}, {-6, 45}, 1.4f), Rgb(110, 66, 34));
    Fill(image, Ring(pen.P(-22, 45).x, pen.P(-22, 45).y, pen.S(16), pen.S(1.6f)), kSteel);
    Fill(image, pen.Circle(-22, 45, 4), kGold);
    // head: helmet with a plume, a fine moustache
    Fill(image, pen.Box(-4, 65, 4, 72, 2), kSkin);
    Fill(image, pen.Circle(0, 79, 10), kSkin);
    Face(image, pen, 0, 78, 3.6f);
    Fill(image, pen.Ellipse(-2.6f, 74.3f, 3.2f, 1.4f), Rgb(110, 60, 30));
    Fill(image, pen.Ellipse(2.6f, 74.3f, 3.2f, 1.4f), Rgb(110, 60, 30));
    Fill(image, Smile(pen, 0, 74.5f, 3.0f, 0.6f), kInk);
    // The box is wider than the circle and reaches below it, so it removes everything under 81.5
    // and leaves a dome. The eyes end at 80.4, just below its edge.
    Fill(image, Subtract(pen.Circle(0, 80, 11.5f), pen.Box(-13, 68, 13, 81.5f)), kSteel);
    Fill(image, pen.Box(-1.3f, 73, 1.3f, 82, 0.6f), kSteel);
    Fill(image, pen.Poly({{-1, 90}, {-8, 99}, {-19, 96}, {-14, 90}, {-6, 89}}), Rgb(200, 40, 40));
}

void DrawMervin(Image& image, const Placement& at)
{
    const Pen pen(at.x, at.baseY, at.height, at.facingLeft);
    const Color robe = Rgb(74, 62, 168), hat = Rgb(62, 50, 146), beard = Rgb(236, 236, 240);
    // staff first, so the hand holds it
    const Vec2 orb = pen.P(23, 99);
    // The glow goes down before the staff and the orb, so it shines from behind them and doesn't
    // wash out their colours.
    Light(image, orb.x, orb.y, pen.S(30), Rgb(120, 220, 255), 0.55f);
    Fill(image, pen.Line({22, 0}, {23, 95}, 1.9f), Rgb(104, 66, 36));
    Fill(image, pen.Circle(23, 99, 5), Rgb(190, 245, 255));
    Fill(image, pen.Circle(21.8f, 100.5f, 1.8f), Rgb(255, 255, 255));
    Fill(image, pen.Poly({{-17, 0}, {17, 0}, {11, 60}, {-11, 60}}), [&](float, float y, float) {
        // Rises from 0.8 at the ground to 1.1 at the shoulders, 60 units up; baseY - y turns the
        // image's downward y into a height.
        return Scaled(robe, 0.8f + 0.3f * (at.baseY - y) / pen.S(60));
    });
    Fill(image, pen.Poly({{-17, 0}, {17, 0}, {16.4f, 5}, {-16.4f, 5}}), kGold);
    for (const Vec2& s : {Vec2{-8, 18}, Vec2{6, 30}, Vec2{-4, 42}, Vec2{9, 12}})
        Fill(image, Star(pen.P(s.x, s.y).x, pen.P(s.x, s.y).y, pen.S(2.6f), pen.S(1.1f), 5), kGold);
    Fill(image, pen.Line({-10, 57}, {-16, 42}, 4.6f), robe);
    Fill(image, pen.Circle(-16, 41, 3.4f), kSkin);
    Fill(image, pen.Line({10, 57}, {20, 45}, 4.6f), robe);
    Fill(image, pen.Circle(21.5f, 45, 3.5f), kSkin);
    // head, beard down to the belt, and the hat with its bent tip
    Fill(image, pen.Circle(0, 68, 9), kSkin);
    Face(image, pen, 0, 69, 3.1f);
    Fill(image, pen.Line({-5.5f, 73.5f}, {-1.2f, 72.8f}, 0.9f), beard);
    Fill(image, pen.Line({5.5f, 73.5f}, {1.2f, 72.8f}, 0.9f), beard);
    // Reaches down to 39 and is painted after the robe and arms, so it hangs in front of them. The
    // nose and moustache follow, or it would hide the lower part of both.
    Fill(image, pen.Poly({{-8.5f, 66}, {-5, 64}, {0, 65}, {5, 64}, {8.5f, 66}, {4, 48}, {0, 39}, {-4, 48}}), beard);
    Fill(image, pen.Circle(0, 66.2f, 2.1f), Rgb(226, 160, 130));
    Fill(image, pen.Ellipse(-2.5f, 63.5f, 3, 1.2f), Rgb(210, 210, 218));
    Fill(image, pen.Ellipse(2.5f, 63.5f, 3, 1.2f), Rgb(210, 210, 218));
    Fill(image, pen.Poly({{-11, 75}, {-6, 92}, {0, 106}, {11, 119}, {6, 104}, {6, 90}, {11, 75}}), hat);
    // The brim comes after the crown and hides its straight lower edge; the band then goes over
    // both and narrows along with the crown.
    Fill(image, pen.Ellipse(0, 75, 18, 3.6f), hat);
    Fill(image, pen.Poly({{-10.2f, 77}, {10.2f, 77}, {9.4f, 80.5f}, {-9.4f, 80.5f}}), kGold);
    for (const Vec2& s : {Vec2{-1, 88}, Vec2{3, 98}})
        Fill(image, Star(pen.P(s.x, s.y).x, pen.P(s.x, s.y).y, pen.S(2.4f), pen.S(1.0f), 5), kGold);
}

void DrawDrunkard(Image& image, const Placement& at)
{
    const Pen pen(at.x, at.baseY, at.height, at.facingLeft);
    const Color skin = Rgb(240, 172, 140), shirt = Rgb(232, 222, 192);
    // Legs and arms come before the belly, which hides the tops of the legs and the inner ends of
    // the arms, so no joints show.
    for (float side : {-1.0f, 1.0f}) {
        Fill(image, pen.Box(side * 5, 6, side * 13, 24, 3), Rgb(92, 80, 60));
        Fill(image, pen.Box(side * 4, 0, side * 17, 8, 3), Rgb(62, 40, 26));
        Fill(image, pen.Line({side * 22, 58}, {side * 36, 73}, 6), skin);
    }
    Fill(image, pen.Ellipse(0, 44, 30, 27), [&](float x, float y, float) {
        // This light spot goes through the pen, so it keeps its place on the belly when the figure
        // is placed or turned differently. Brightness drops from 1.08 there to about 0.74 at the
        // belly's far side.
        const Vec2 c = pen.P(-8, 54);
        return Scaled(shirt, 1.08f - 0.35f * std::hypot(x - c.x, y - c.y) / pen.S(40));
    });
    Fill(image, pen.Ellipse(9, 36, 5, 3.5f), Rgb(190, 150, 90, 0.6f));    // a souvenir of the last round
    Fill(image, pen.Box(-17, 50, -9, 57, 1), Rgb(150, 124, 88));          // a patch
    for (float side : {-1.0f, 1.0f})
        Fill(image, pen.Line({side * 12, 69}, {side * 15, 22}, 1.8f), Rgb(120, 40, 36));
    for (float side : {-1.0f, 1.0f})
        DrawTankard(image, pen.P(side * 38, 68).x, pen.P(side * 38, 68).y, pen.S(20), side < 0);
    Fill(image, pen.Circle(0, 80, 13), skin);
    Fill(image, pen.Ellipse(0, 73, 11, 5), Rgb(120, 80, 60, 0.25f)); // stubble
    for (float side : {-1.0f, 1.0f}) {
        Fill(image, pen.Ellipse(side * 5, 83.5f, 2.8f, 1.0f), kInk);       // sleepy eyes
        Fill(image, pen.Line({side * 7.6f, 86.5f}, {side * 2.4f, 85.6f}, 0.7f), Rgb(120, 70, 50));
        Fill(image, pen.Circle(side * 8, 77.5f, 3.4f), Rgb(236, 96, 96, 0.45f));
    }
    Fill(image, pen.Circle(0, 79, 4.2f), Rgb(222, 82, 82));
    Fill(image, pen.Ellipse(0, 72, 5.5f, 2.6f), Rgb(120, 30, 30));
    Fill(image, pen.Box(-3, 72.2f, 3, 74.2f, 0.5f), Rgb(250, 246, 236));
    for (float u : {-4.0f, 1.0f, 5.0f})
        Fill(image, pen.Line({u, 92}, {u - 2, 97}, 0.7f), Rgb(70, 46, 30)); // three proud hairs
    // The rings grow as they rise: the radius is 1.2 at height 76, 1.54 at 82 and 2.0 at 90.
    for (const Vec2& b : {Vec2{12, 76}, Vec2{16, 82}, Vec2{19, 90}})
        Fill(image, Ring(pen.P(b.x, b.y).x, pen.P(b.x, b.y).y, pen.S(1.2f + 0.4f * (b.y - 76) / 7), pen.S(0.35f)),
             Rgb(200, 230, 255, 0.8f)); // hiccup bubbles
}

void DrawPhantom(Image& image, const Placement& at)
{
    const Pen pen(at.x, at.baseY, at.height, at.facingLeft);
    std::vector<Vec2> outline;
    // The first half of the outline runs over the head from the right side to the left. The hem
    // must then go from left to right, or the sides would cross.
    for (int i = 0; i <= 12; ++i) {
        const float a = 3.14159265f * i / 12.0f;
        outline.push_back(pen.P(18 * std::cos(a), 80 + 18 * std::sin(a)));
    }
    for (int i = 0; i <= 20; ++i) { // the hem ripples from left to right
        const float t = i / 20.0f;
        const float u = -25 + 50 * t;
        // Two and a half ripples of 7 units on a curve that sags by up to 5 in the middle. Both
        // sines vanish at the ends, so the hem meets the sides at height 14.
        outline.push_back(pen.P(u, 14 + 7 * std::sin(t * 6.2831853f * 2.5f) - 5 * std::sin(t * 3.14159f)));
    }
    const Shape body = Polygon(outline);
    Glow(image, body, pen.S(14), Rgb(120, 230, 220, 0.55f));
    const Vec2 top = pen.P(0, 98);
    Fill(image, body, [&](float, float y, float) {
        // Fades from nearly opaque at the crown to less than half opaque 85 units lower, at height
        // 13. Some ripples of the hem hang below that, and the clamp holds them at the last
        // colour.
        return Mix(Rgb(236, 252, 255, 0.88f), Rgb(150, 210, 230, 0.45f), std::clamp((y - top.y) / pen.S(85), 0.0f, 1.0f));
    });
    for (float side : {-1.0f, 1.0f})
        Fill(image, pen.Tapered({{side * 15, 62}, {side * 26, 56}, {side * 34, 48}, {side * 38, 50}}, 4.0f, 1.2f),
             Rgb(210, 244, 250, 0.7f));
    for (float side : {-1.0f, 1.0f}) {
        Fill(image, pen.Ellipse(side * 7, 81, 4, 6), Rgb(22, 30, 64, 0.92f));
        const Vec2 pupil = pen.P(side * 6.4f, 79.5f);
        Light(image, pupil.x, pupil.y, pen.S(5), Rgb(140, 255, 230), 0.6f);
        Fill(image, pen.Circle(side * 6.4f, 79.5f, 1.3f), Rgb(200, 255, 240));
    }
    Fill(image, pen.Ellipse(0, 67, 3.5f, 5.5f), Rgb(22, 30, 64, 0.85f));
}

void DrawDragon(Image& image, const Placement& at, DragonMood mood)
{
    const Pen pen(at.x, at.baseY, at.height, at.facingLeft);
    const Color scales = Rgb(168, 42, 36), membrane = Rgb(112, 26, 34), bone = Rgb(70, 16, 20), belly = Rgb(236, 176, 96);
    const ValueNoise scaleNoise(41);
    // One shader serves the body, tail, feet, neck and head, so the pattern runs on from part to
    // part. It refers to the pen, the noise and the colour by reference and must not outlive this
    // call.
    const Shader scaled = [&](float x, float y, float) {
        const float n = scaleNoise.Fractal(x / pen.S(9.0f), y / pen.S(7.0f), 2);
        return Scaled(scales, 0.86f + 0.22f * n);
    };
    // wings behind everything, then the tail curled in front of the feet
    Fill(image, pen.Poly({{-20, 72}, {-58, 142}, {-76, 126}, {-98, 128}, {-104, 96}, {-122, 88}, {-72, 64}}), membrane);
    Fill(image, pen.Poly({{28, 80}, {64, 150}, {80, 128}, {100, 124}, {96, 96}}), Scaled(membrane, 0.8f));
    // These tips repeat three corners of the near wing's polygon; move them together, or the bones
    // will miss the points of the membrane.
    for (const Vec2& tip : {Vec2{-58, 142}, Vec2{-98, 128}, Vec2{-122, 88}})
        Fill(image, pen.Line({-22, 74}, tip, 1.6f), bone);
    Fill(image, pen.Ellipse(-5, 42, 62, 38), scaled);
    for (int i = 0; i < 9; ++i) { // spikes along the back
        // The spikes use the body ellipse's centre and radii, so their feet sit on its edge. The
        // angle falls from 162 degrees at the rear to 47 near the neck, which puts the first at
        // about (-64, 54) and the last at (37, 70).
        const float a = 3.14159265f * (0.9f - 0.08f * i);
        const float u = -5 + 62 * std::cos(a), v = 42 + 38 * std::sin(a);
        Fill(image, pen.Poly({{u - 5, v - 1}, {u + 1, v + 11}, {u + 5, v - 1}}), Rgb(236, 160, 60));
    }
    Fill(image, pen.Ellipse(8, 32, 40, 22), [&](float, float y, float) {
        // The sine repeats after 9 units of height, which gives level bands between 0.85 and full
        // brightness.
        const float stripe = 0.5f + 0.5f * std::sin((at.baseY - y) / pen.S(4.5f) * 3.14159f);
        return Scaled(belly, 0.85f + 0.15f * stripe);
    });
    const Vec2 song = pen.P(8, 34);
    // The light in the belly is smaller for Dizzy; any other mood gets the large one. The face
    // below tests for Watching instead, so a further mood would combine the large light with the
    // dizzy face.
    Light(image, song.x, song.y, pen.S(mood == DragonMood::Dizzy ? 30 : 46), Rgb(255, 210, 90), 0.85f);
    Fill(image, pen.Tapered({{-30, 20}, {-60, 12}, {-88, 14}, {-104, 26}, {-108, 38}}, 11, 3.5f), scaled);
    Fill(image, pen.Poly({{-108, 36}, {-116, 48}, {-104, 46}, {-100, 54}}), Rgb(236, 160, 60));
    for (float u : {-38.0f, 34.0f}) {
        Fill(image, pen.Ellipse(u, 12, 14, 11), scaled);
        // The claws point towards positive u, the way the head looks, and their tips dip one unit
        // below the ground line.
        for (int claw = 0; claw < 3; ++claw)
            Fill(image, pen.Poly({{u + 4 + 5 * claw, 3}, {u + 9 + 5 * claw, -1}, {u + 7 + 5 * claw, 5}}), Rgb(250, 240, 220));
    }
    // neck and head
    Fill(image, pen.Tapered({{34, 58}, {50, 82}, {56, 100}}, 15, 12), scaled);
    Fill(image, pen.Poly({{50, 116}, {34, 134}, {44, 118}}), Rgb(236, 210, 160));
    Fill(image, pen.Poly({{60, 120}, {54, 140}, {66, 120}}), Rgb(236, 210, 160));
    Fill(image, pen.Ellipse(60, 108, 17, 13), scaled);
    Fill(image, pen.Ellipse(79, 103, 15, 8.5f), scaled);
    Fill(image, pen.Circle(89, 106, 1.6f), Rgb(50, 10, 10));
    if (mood == DragonMood::Watching) {
        Fill(image, pen.Line({70, 97}, {93, 98}, 0.9f), Rgb(60, 12, 12)); // a closed, thinking mouth
        const Vec2 eye = pen.P(64, 112);
        Light(image, eye.x, eye.y, pen.S(12), Rgb(255, 220, 80), 0.5f);
        Fill(image, pen.Ellipse(64, 112, 5.5f, 3.8f), Rgb(255, 222, 70));
        // The slit stops 0.4 units short of the eye's edge at top and bottom, so the yellow closes
        // round it.
        Fill(image, pen.Box(63.2f, 108.6f, 64.8f, 115.4f, 0.8f), Rgb(30, 6, 4));
        Fill(image, pen.Line({57, 117}, {71, 116}, 1.2f), Rgb(90, 20, 20));
        // Each puff is further forward, higher and larger than the last: radius 4.1 at (99.2,
        // 116), then 5.7 at (102.4, 124).
        for (float v : {8.0f, 16.0f}) // smoke curling from the nostril
            Fill(image, pen.Circle(96 + v * 0.4f, 108 + v, 2.5f + v * 0.2f), Rgb(120, 110, 110, 0.35f));
    } else {
        Fill(image, pen.Ellipse(80, 96, 9, 4), Rgb(70, 14, 14)); // open mouth, the song pours out
        const Vec2 eye = pen.P(64, 112);
        // Rings of radius 1.5, 3.1 and 4.7 round the spot where the open eye would be stand in for
        // a spiral.
        for (int turn = 0; turn < 3; ++turn)
            Fill(image, Ring(eye.x, eye.y, pen.S(1.5f + 1.6f * turn), pen.S(0.45f)), Rgb(255, 230, 120));
        for (int i = 0; i < 3; ++i) {
            const Vec2 s = pen.P(48 + 14 * i, 132 + 4 * (i % 2));
            Fill(image, Star(s.x, s.y, pen.S(4), pen.S(1.6f), 5), Rgb(255, 240, 140));
        }
    }
}

} // namespace story
