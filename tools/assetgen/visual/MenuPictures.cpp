// The menu's overlay pictures: the glow behind a chosen difficulty and the five hint
// pictures (a button glyph and its word), plus the wooden background of the world map.
#include "Generator.h"
#include "common/Parallel.h"
#include "visual/Style.h"

#include <cmath>
#include <string>

namespace {
Image GlowPicture()
{
    // The canvas starts fully transparent but already in a warm tone.
    Image image(128, 256, Rgb(255, 210, 120, 0));
    FillAll(image, [](float x, float y, float) {
        // Distances are scaled per axis, so r is 1 at the middle of every edge and about 1.41 in
        // the corners.
        const float r = std::hypot((x - 64) / 64.0f, (y - 128) / 128.0f);
        // Without the clamp the corners would raise a negative number to a fractional power, which
        // gives NaN. Halfway out, 0.5 to the power 1.6 is about 0.33, or 0.28 after the factor
        // below.
        const float a = std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 1.6f);
        return Color{1.0f, 0.86f - 0.2f * r, 0.5f - 0.3f * r, a * 0.85f};
    });
    return image;
}

// A round gem button with a key letter on it (the guitar's fret and the key that does the same).
void GemGlyph(Image& image, float cx, float cy, float r, const Color& color, const std::string& letter)
{
    const Shape ring = Circle(cx, cy, r);
    DropShadow(image, ring, r * 0.08f, r * 0.15f, 0.6f);
    // The gold fills the whole disc, and the gem then covers its inner 78%, leaving the rest as a
    // rim.
    Fill(image, ring, style::Gold(ring, r * 0.25f));
    Fill(image, Circle(cx, cy, r * 0.78f), style::FacetedGem(color, cx, cy, r * 0.78f, 8));
    TextStyle key = style::LabelText(r * 0.95f);
    key.outline = r * 0.1f;
    DrawText(image, letter, cx, cy + r * 0.34f, key, Align::Center);
}

// The cap is 2.4 * r wide and 2 * r high. As in the other glyphs, all measures scale with r, so it
// can be drawn at any size.
void KeyCapGlyph(Image& image, float cx, float cy, float r)
{
    const Shape cap = RoundRect(cx - r * 1.2f, cy - r, cx + r * 1.2f, cy + r, r * 0.3f);
    DropShadow(image, cap, r * 0.08f, r * 0.15f, 0.6f);
    Fill(image, cap, style::Gold(cap, r * 0.3f));
    // The return arrow.
    const Color ink = Rgb(70, 36, 10);
    // The arrow goes down on the right, then left, and ends in a solid head that overlaps the end
    // of the shaft.
    Fill(image, Segment({cx + r * 0.6f, cy - r * 0.5f}, {cx + r * 0.6f, cy + r * 0.2f}, r * 0.12f), ink);
    Fill(image, Segment({cx + r * 0.6f, cy + r * 0.2f}, {cx - r * 0.4f, cy + r * 0.2f}, r * 0.12f), ink);
    Fill(image, Polygon({{cx - r * 0.75f, cy + r * 0.2f}, {cx - r * 0.3f, cy - r * 0.15f}, {cx - r * 0.3f, cy + r * 0.55f}}), ink);
}

void StrumGlyph(Image& image, float cx, float cy, float r)
{
    const Shape plate = RoundRect(cx - r * 0.7f, cy - r, cx + r * 0.7f, cy + r, r * 0.35f);
    DropShadow(image, plate, r * 0.08f, r * 0.15f, 0.6f);
    Fill(image, plate, style::Silver(plate, r * 0.3f));
    const Color ink = Rgb(150, 30, 30);
    // The two triangles point up and down, with 0.3 * r of bare plate between their bases.
    Fill(image, Polygon({{cx, cy - r * 0.85f}, {cx + r * 0.45f, cy - r * 0.15f}, {cx - r * 0.45f, cy - r * 0.15f}}), ink);
    Fill(image, Polygon({{cx, cy + r * 0.85f}, {cx - r * 0.45f, cy + r * 0.15f}, {cx + r * 0.45f, cy + r * 0.15f}}), ink);
}

enum class Glyph { Confirm, Back, Strum, Enter };

// Drawn at twice the on-screen size: `width` x 104 pixels for a hint shown 52 pixels high.
Image HintPicture(float width, Glyph glyph, const std::string& word)
{
    Image image(static_cast<int>(width), 104, Rgb(40, 20, 6, 0));
    // The centre is half the height of 104, and a radius of 40 leaves 12 pixels above and below
    // for the shadow.
    const float r = 40, cx = 52, cy = 52;
    switch (glyph) {
    case Glyph::Confirm: GemGlyph(image, cx, cy, r, style::LaneColor(0), "A"); break;
    case Glyph::Back: GemGlyph(image, cx, cy, r, style::LaneColor(1), "S"); break;
    case Glyph::Strum: StrumGlyph(image, cx, cy, r); break;
    // The key cap is wider than the round glyphs, so it is drawn smaller and moved right. It spans
    // about 20 to 96, clear of the word at 106.
    case Glyph::Enter: KeyCapGlyph(image, cx + 6, cy, r * 0.8f); break;
    }
    TextStyle text = style::TitleText(58);
    // The word starts at 106, so a limit of width - 120 leaves 14 pixels on the right: 214 for a
    // width of 334. The size must be settled before drawing, since the word's height on the next
    // line depends on it.
    text.size = FitTextSize(word, text, width - 120);
    DrawText(image, word, 106, cy + text.size * 0.35f, text);
    return image;
}

Image WoodPicture()
{
    Image image(512, 512);
    // 512 / 64 gives exactly eight level planks, the count the nail loop below relies on.
    constexpr int kPlank = 64;
    FillAll(image, [](float x, float y, float) {
        const int plank = static_cast<int>(y) / kPlank;
        // Shifts the grain along each plank, which together with the seed per plank keeps
        // neighbours from matching.
        const float offset = plank * 173.0f;
        const Color tint = plank % 2 ? Rgb(122, 74, 40) : Rgb(108, 64, 34);
        Color c = style::Wood(x + offset, y, 5101 + plank, false, tint);
        const float inPlank = std::fmod(y, static_cast<float>(kPlank));
        // Darkens to 0.6 at the seams, with full brightness from 6 pixels inward.
        c = Scaled(c, 0.6f + 0.4f * SmoothStep(0.0f, 6.0f, inPlank) * SmoothStep(0.0f, 6.0f, kPlank - inPlank));
        return c;
    });
    for (int plank = 0; plank < 8; ++plank)
        for (float x : {40.0f, 472.0f}) {
            // The nails sit 10 pixels above or below the middle of alternate planks, at y = 22 on
            // plank 0 and 106 on plank 1. The sideways shift cycles over three planks, so the
            // columns look less regular.
            const float cy = plank * kPlank + kPlank * 0.5f + ((plank % 2) ? 10.0f : -10.0f);
            const Shape nail = Circle(x + (plank % 3) * 7.0f, cy, 5);
            Fill(image, nail, style::Silver(nail, 3));
        }
    return image;
}

void WriteMenuPictures(const AssetContext& context)
{
    // The size passed after a hint is not the size it is drawn at: "Select" is drawn 334 x 104 but
    // passed with 256 x 64. Each job draws its own picture and writes its own file, so their order
    // does not matter.
    RunJobs({
        [&] { style::SaveTarga(context, "Assets/Images/Menu/Glow.tga", GlowPicture(), 128, 256); },
        [&] { style::SaveTarga(context, "Assets/Images/Menu/select.tga", HintPicture(334, Glyph::Confirm, "Select"), 256, 64); },
        [&] { style::SaveTarga(context, "Assets/Images/Menu/back.tga", HintPicture(334, Glyph::Back, "Back"), 256, 64); },
        [&] { style::SaveTarga(context, "Assets/Images/Menu/continue.tga", HintPicture(584, Glyph::Confirm, "Continue"), 512, 64); },
        [&] { style::SaveTarga(context, "Assets/Images/Menu/updown.tga", HintPicture(466, Glyph::Strum, "Up / Down"), 256, 64); },
        [&] { style::SaveTarga(context, "Assets/Images/Menu/enter.tga", HintPicture(332, Glyph::Enter, "Enter"), 256, 64); },
        [&] { style::SaveTarga(context, "Assets/Images/Menu/Wood.tga", WoodPicture(), 512, 512, 24); },
    });
}

const AssetGenerator kMenuPictures("visual.pictures.menu", &WriteMenuPictures);
} // namespace
