/*
 * Draws the small objects of the scenes from filled shapes, painted back to front so that later
 * parts hide the joins of earlier ones. Proportions are fractions of the height, length or span
 * passed in. The note and the lute are built in a turned frame through two helpers that share one
 * angle convention, while the cow is built in Pen units and can be mirrored.
 */
#include "story/Props.h"

#include "common/Paint.h"
#include "story/Pen.h"
#include "story/Scenery.h"

#include <cmath>

namespace story {
namespace {

// An ellipse turned by `angle` (its distance is approximate away from the edge, which is all
// the filling needs).
Shape TurnedEllipse(float cx, float cy, float rx, float ry, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // A square of the larger radius holds the ellipse at every angle, so the bounds need no
    // trigonometry.
    const float reach = std::max(rx, ry);
    return {[=](float x, float y) {
                const float dx = x - cx, dy = y - cy;
                const float u = dx * c - dy * s, v = dx * s + dy * c; // y is down: a positive angle turns anticlockwise
                // The hypot is 1 on the edge; the smaller radius turns the excess into rough
                // pixels, negative inside. With radii 10 and 6 the centre gives -6.
                return (std::hypot(u / rx, v / ry) - 1.0f) * std::min(rx, ry);
            },
            cx - reach, cy - reach, cx + reach, cy + reach};
}

// A point at (along, across) of a frame at `origin` turned by `angle` (along points up-screen at angle 0).
Vec2 Turned(Vec2 origin, float angle, float along, float across)
{
    // At angle 0 a point 10 along lies 10 pixels above the origin; at a quarter turn it lies 10 to
    // the left. TurnedEllipse turns the same way, so parts made with either stay aligned.
    const float c = std::cos(angle), s = std::sin(angle);
    return {origin.x + across * c - along * s, origin.y - along * c - across * s};
}

} // namespace

void DrawTankard(Image& image, float x, float baseY, float height, bool handleLeft)
{
    // Half the body's width: a tankard 100 high is 72 wide.
    const float w = height * 0.36f;
    const float handleX = handleLeft ? x - w - height * 0.08f : x + w + height * 0.08f;
    // Painted before the body, which covers the inner side of the ring and leaves only a handle
    // showing.
    Fill(image, Ring(handleX, baseY - height * 0.5f, height * 0.2f, height * 0.05f), Rgb(120, 76, 40));
    Fill(image, RoundRect(x - w, baseY - height * 0.82f, x + w, baseY, height * 0.06f), [&](float px, float, float) {
        // Brightest at 0.4 * w left of the middle (1.1), falling to 0.61 at the right edge, which
        // makes the flat shape look round.
        return Scaled(Rgb(156, 100, 52), 1.1f - 0.35f * std::abs(px - x + w * 0.4f) / w);
    });
    for (float at : {0.18f, 0.64f})
        Fill(image, RoundRect(x - w, baseY - height * (at + 0.07f), x + w, baseY - height * at, 1), Rgb(180, 184, 190));
    // The comparison counts as 1 for the middle blob only, raising it from 0.86 to 0.91 of the
    // height.
    for (float dx : {-0.6f, 0.0f, 0.6f})
        Fill(image, Circle(x + dx * w, baseY - height * (0.86f + 0.05f * (dx == 0.0f)), height * 0.17f), Rgb(252, 248, 236));
}

void DrawMusicNote(Image& image, float x, float y, float size, const Color& color, float tilt, float glow)
{
    // Centred one size above the head so that the glow surrounds the stem too, and painted first
    // to stay behind the note.
    if (glow > 0)
        Light(image, x, y - size, size * 2.6f, color, glow);
    const float rx = size * 0.5f, ry = size * 0.36f;
    // The stem rises from the right side of the head: for size 20 it stands 8.6 pixels from the
    // centre and is 38 long. The flag hangs from the same stem top, so all parts tilt together.
    const Vec2 stemBottom = Turned({x, y}, tilt, 0, rx * 0.86f);
    const Vec2 stemTop = Turned({x, y}, tilt, size * 1.9f, rx * 0.86f);
    Fill(image, TurnedEllipse(x, y, rx, ry, tilt + 0.35f), color);
    Fill(image, Segment(stemBottom, stemTop, size * 0.07f), color);
    Fill(image, Polygon({stemTop, Turned({x, y}, tilt, size * 1.25f, rx * 1.9f), Turned({x, y}, tilt, size * 1.45f, rx * 0.86f)}),
         color);
}

// The body is centred on (x, y) and the lute turns about that point; the pegbox ends one `length`
// away from it.
void DrawLute(Image& image, float x, float y, float length, float angle)
{
    const Vec2 o{x, y};
    const Color wood = Rgb(186, 118, 56), dark = Rgb(92, 52, 26);
    // neck and the bent-back pegbox first, then the pear-shaped body over the neck's foot
    Fill(image, Polygon({Turned(o, angle, length * 0.2f, -length * 0.05f), Turned(o, angle, length * 0.82f, -length * 0.035f),
                         Turned(o, angle, length * 0.82f, length * 0.035f), Turned(o, angle, length * 0.2f, length * 0.05f)}),
         dark);
    Fill(image, Polygon({Turned(o, angle, length * 0.8f, -length * 0.04f), Turned(o, angle, length * 0.98f, -length * 0.1f),
                         Turned(o, angle, length * 1.0f, -length * 0.05f), Turned(o, angle, length * 0.8f, length * 0.04f)}),
         dark);
    const Vec2 belly = Turned(o, angle, 0, 0), shoulder = Turned(o, angle, length * 0.16f, 0);
    const Shape body = Union(TurnedEllipse(belly.x, belly.y, length * 0.2f, length * 0.24f, angle),
                             TurnedEllipse(shoulder.x, shoulder.y, length * 0.13f, length * 0.16f, angle));
    Fill(image, body, [&](float px, float py, float d) {
        // The bright spot is offset up and left on the screen, not in the lute's frame, so the
        // light keeps its direction however the lute is turned.
        const float lit = std::clamp(1.0f - std::hypot(px - x + length * 0.06f, py - y + length * 0.06f) / (length * 0.3f), 0.0f, 1.0f);
        return Scaled(Mix(wood, Rgb(120, 70, 34), SmoothStep(-4.0f, 0.0f, d)), 0.8f + 0.4f * lit);
    });
    const Vec2 hole = Turned(o, angle, length * 0.09f, 0);
    Fill(image, Circle(hole.x, hole.y, length * 0.055f), Rgb(40, 20, 10));
    Fill(image, Ring(hole.x, hole.y, length * 0.07f, length * 0.008f), Rgb(236, 196, 120));
    Fill(image, Segment(Turned(o, angle, -length * 0.1f, -length * 0.07f), Turned(o, angle, -length * 0.1f, length * 0.07f),
                        length * 0.01f),
         dark);
    // Five strings run from the bridge to the top of the neck and close up to 60% of their
    // spacing: for a length of 190, from about 2.3 to 1.4 pixels apart.
    for (int s = -2; s <= 2; ++s) {
        const float across = s * length * 0.012f;
        Fill(image, Segment(Turned(o, angle, -length * 0.1f, across), Turned(o, angle, length * 0.82f, across * 0.6f), 0.5f),
             Rgb(250, 240, 210, 0.85f));
    }
}

// hangY is where the cord ends and the lantern begins; the cord runs one size up from it, the
// lantern 1.3 sizes down.
void DrawLantern(Image& image, float x, float hangY, float size)
{
    Fill(image, Segment({x, hangY - size}, {x, hangY}, 1.0f), Rgb(40, 30, 24));
    Light(image, x, hangY + size * 0.7f, size * 5.0f, Rgb(255, 180, 80), 0.5f);
    Fill(image, RoundRect(x - size * 0.42f, hangY + size * 0.15f, x + size * 0.42f, hangY + size * 1.2f, size * 0.12f),
         Rgb(255, 214, 120));
    Fill(image, Polygon({{x - size * 0.55f, hangY + size * 0.2f}, {x, hangY - size * 0.1f}, {x + size * 0.55f, hangY + size * 0.2f}}),
         Rgb(50, 36, 28));
    Fill(image, RoundRect(x - size * 0.5f, hangY + size * 1.15f, x + size * 0.5f, hangY + size * 1.3f, 1), Rgb(50, 36, 28));
}

void DrawCow(Image& image, const Placement& at)
{
    const Pen pen(at.x, at.baseY, at.height, at.facingLeft);
    const Color hide = Rgb(246, 242, 232), spot = Rgb(50, 40, 36);
    // The legs go up to 34 and the body starts at 28, so the body painted next hides where they
    // join.
    for (float u : {-26.0f, -16.0f, 14.0f, 24.0f})
        Fill(image, pen.Box(u - 3.5f, 0, u + 3.5f, 34, 2), hide);
    Fill(image, pen.Box(-34, 28, 32, 66, 16), hide);
    Fill(image, pen.Ellipse(-14, 52, 9, 7), spot);
    Fill(image, pen.Ellipse(12, 40, 7, 6), spot);
    Fill(image, pen.Ellipse(-26, 38, 5, 5), spot);
    Fill(image, pen.Line({-34, 58}, {-42, 40}, 1.4f), hide);
    Fill(image, pen.Ellipse(42, 70, 12, 13), hide);
    Fill(image, pen.Ellipse(46, 60, 10, 7), Rgb(240, 170, 170));
    Fill(image, pen.Ellipse(47, 58, 4, 3.5f), Rgb(120, 40, 50)); // singing
    Fill(image, pen.Circle(39, 74, 1.6f), spot);
    Fill(image, pen.Circle(47, 75, 1.6f), spot);
    for (float side : {-1.0f, 1.0f})
        Fill(image, pen.Line({43 + side * 6, 82}, {43 + side * 11, 90}, 1.6f), Rgb(230, 210, 170));
    // Going through the pen puts the note before the muzzle on either side: a cow at (905, 745),
    // 150 high and facing left, sings at (812, 613). The note itself is not mirrored.
    const Vec2 note = pen.P(62, 88);
    DrawMusicNote(image, note.x, note.y, pen.S(9), Rgb(250, 214, 90), 0.2f, 0.3f);
}

// Two strokes meet at (x, y), the lowest point of the bird, with the right wing tip slightly
// higher than the left.
void DrawBird(Image& image, float x, float y, float span, const Color& color)
{
    Fill(image, Segment({x - span * 0.5f, y - span * 0.12f}, {x, y}, span * 0.05f), color);
    Fill(image, Segment({x, y}, {x + span * 0.5f, y - span * 0.15f}, span * 0.05f), color);
}

} // namespace story
