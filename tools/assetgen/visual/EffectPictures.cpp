// Pictures of the effects: the particle sprites (the particle colours tint them, so they are
// white with soft alpha) and the damage spell's slash.
#include "Generator.h"
#include "common/Parallel.h"
#include "visual/Style.h"

#include <cmath>

namespace {
constexpr int kSize = 128; // drawn size; saved at 64 x 64

// The empty background is white too, not black, so that scaling down does not darken the soft
// edges. The star's alpha falls in a straight line from the centre: 0.5 at 30 pixels, 0 at its
// tips 60 pixels out.
Image Sparkle()
{
    Image image(kSize, kSize, {1, 1, 1, 0});
    Glow(image, Circle(64, 64, 14), 22, {1, 1, 1, 0.8f});
    Fill(image, Star(64, 64, 60, 8, 4), [](float x, float y, float) {
        return Color{1, 1, 1, 1.0f - std::hypot(x - 64, y - 64) / 60.0f};
    });
    Fill(image, Circle(64, 64, 12), {1, 1, 1, 1});
    return image;
}

// A soft teardrop around (64, 76). For smaller y the sideways distance is stretched by up to half
// or a little more, which narrows that end to a point.
Image Flame()
{
    Image image(kSize, kSize, {1, 0.8f, 0.5f, 0});
    FillAll(image, [](float x, float y, float) {
        const float dx = (x - 64) / 40.0f, dy = (y - 76) / 52.0f;
        const float r = std::hypot(dx * (1.0f + 0.5f * std::max(0.0f, -dy)), dy);
        // Clamped before the power, because a negative base with a fractional exponent gives NaN.
        const float a = std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 1.2f);
        return Color{1, 0.9f + 0.1f * (1 - r), 0.7f + 0.3f * (1 - r), a};
    });
    return image;
}

Image Shield()
{
    Image image(kSize, kSize, {1, 1, 1, 0});
    const Shape shield = Polygon({{24, 20}, {104, 20}, {104, 64}, {64, 112}, {24, 64}});
    Glow(image, shield, 10, {1, 1, 1, 0.6f});
    // The distance d is negative inside the shape, so alpha is 1 at the rim and sinks to 0.35 ten
    // pixels in, which leaves a bright border around a faint face.
    Fill(image, shield, [](float, float, float d) { return Color{1, 1, 1, 0.35f + 0.65f * (1.0f - SmoothStep(0.0f, 10.0f, -d))}; });
    Fill(image, Segment({64, 30}, {64, 96}, 4), {1, 1, 1, 0.9f});
    Fill(image, Segment({34, 52}, {94, 52}, 4), {1, 1, 1, 0.9f});
    return image;
}

Image DoubleNote()
{
    // Two beamed eighth notes.
    Image image(kSize, kSize, {1, 1, 1, 0});
    // Heads, stems and beam are joined into one shape first, so that the glow and the outline
    // follow the whole note and show no seams where the parts meet.
    Shape note = Union(Ellipse(38, 96, 17, 12), Ellipse(92, 86, 17, 12));
    note = Union(note, RoundRect(50, 24, 56, 96, 2));
    note = Union(note, RoundRect(104, 14, 110, 86, 2));
    note = Union(note, Polygon({{50, 24}, {110, 14}, {110, 32}, {50, 42}}));
    Glow(image, note, 8, {1, 1, 1, 0.5f});
    // The grown shape goes down first; the white note then covers all but a grey rim three pixels
    // wide.
    Fill(image, Grown(note, 3), {0.25f, 0.25f, 0.25f, 1});
    Fill(image, note, {1, 1, 1, 1});
    return image;
}

Image DamageSpark()
{
    Image image(kSize, kSize, {1, 1, 1, 0});
    Glow(image, Circle(64, 64, 18), 18, {1, 0.9f, 0.9f, 0.8f});
    // The alpha only falls to 0.3 at the tips, so the spikes end harder than those of the sparkle.
    Fill(image, Star(64, 64, 62, 14, 6, 0.3f), [](float x, float y, float) {
        return Color{1, 1, 1, 1.0f - 0.7f * std::hypot(x - 64, y - 64) / 62.0f};
    });
    return image;
}

// The slash is shown 100 x 300 pixels over the right of the screen with the picture's first
// row at the top; drawn at twice that size.
Image Slash()
{
    Image image(200, 600, Rgb(255, 60, 40, 0));
    for (int i = 0; i < 3; ++i) {
        // Three parallel strokes, 46 pixels apart.
        const float offset = (i - 1) * 46.0f;
        std::vector<Vec2> blade;
        for (int k = 0; k <= 12; ++k) {
            const float t = k / 12.0f;
            // The centre line runs from upper right to lower left and bulges 18 pixels at half its
            // length: the middle stroke goes from (150, 40) through (113, 300) to (40, 560).
            blade.push_back({150 + offset - 110 * t + 18 * std::sin(t * 3.1415927f), 40 + 520 * t});
        }
        // Down one side and back up the other, so the 26 points close into a polygon. The half
        // width is 11 pixels in the middle and 0 at both ends.
        std::vector<Vec2> outline;
        for (int k = 0; k <= 12; ++k)
            outline.push_back({blade[k].x + 11 * std::sin(k / 12.0f * 3.1415927f), blade[k].y});
        for (int k = 12; k >= 0; --k)
            outline.push_back({blade[k].x - 11 * std::sin(k / 12.0f * 3.1415927f), blade[k].y});
        const Shape stroke = Polygon(outline);
        Glow(image, stroke, 16, {1, 0.25f, 0.1f, 0.9f});
        // Pale in the core and red at the edge, with a little more red towards the ends; the mix
        // peaks near 0.97.
        Fill(image, stroke, [](float, float y, float d) {
            return Mix(Rgb(255, 250, 230), Rgb(255, 80, 40), SmoothStep(-8.0f, 0.0f, d) * 0.8f + 0.2f * std::abs(y - 300) / 300);
        });
    }
    return image;
}

void WriteEffectPictures(const AssetContext& context)
{
    // The jobs may run side by side: each draws its own image and writes its own file.
    RunJobs({
        [&] { style::SaveTarga(context, "Assets/Images/Textures/healingNoteParticle.tga", Sparkle(), 64, 64); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/flameParticle.tga", Flame(), 64, 64); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/shieldParticle.tga", Shield(), 64, 64); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/doublenote.tga", DoubleNote(), 64, 64); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/damageNoteParticle.tga", DamageSpark(), 64, 64); },
        [&] { style::SaveTarga(context, "Assets/Images/slash.tga", Slash(), 128, 256, 32, true); },
    });
}

const AssetGenerator kEffectPictures("visual.pictures.effects", &WriteEffectPictures);
} // namespace
