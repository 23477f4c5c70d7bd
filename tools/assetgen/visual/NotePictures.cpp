// The pictures of the note track: the note gems (plain, hammer-on, the eleventh and the magic
// variants), the fret buttons with their pressed glow, and the hit flashes.
#include "Generator.h"
#include "common/Parallel.h"
#include "visual/NoteGeometry.h"
#include "visual/Style.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr int kDrawn = 256;
constexpr float kCentre = kDrawn * 0.5f;

// A note seen from above: the gem in a metal setting. The note model maps its girdle onto
// the outer edge of the setting (see NoteGeometry.h).
Image NoteGem(const Color& base, bool silverSetting, int facets)
{
    Image image(kDrawn, kDrawn, WithAlpha(base, 0));
    const float outer = kCentre * kNoteSettingRadius;
    const float stone = outer * 0.8f;
    const Shape setting = Circle(kCentre, kCentre, outer);
    Fill(image, setting, silverSetting ? style::Silver(setting, outer * 0.16f) : style::Gold(setting, outer * 0.16f));
    Fill(image, Ring(kCentre, kCentre, stone + 2.5f, 2.5f), Rgb(40, 22, 6));
    Fill(image, Circle(kCentre, kCentre, stone), style::FacetedGem(base, kCentre, kCentre, stone, facets));
    return image;
}

void AddHammerOnMark(Image& image)
{
    // A white-hot star on the table marks notes that can be played by fretting alone.
    Glow(image, Circle(kCentre, kCentre, 30), 22, {1, 1, 1, 0.85f});
    const Shape star = Star(kCentre, kCentre, 46, 17, 4, 0.785f);
    Fill(image, star, [](float x, float y, float) {
        const float r = std::hypot(x - kCentre, y - kCentre) / 46.0f;
        return Mix(Rgb(255, 255, 255), Rgb(214, 236, 255), r);
    });
    Fill(image, Ring(kCentre, kCentre, 102, 5), {1, 1, 1, 0.75f});
}

void AddMagicRunes(Image& image, const Color& base)
{
    Glow(image, Ring(kCentre, kCentre, 84, 4), 10, WithAlpha(Mix(base, Rgb(200, 120, 255), 0.5f), 0.9f));
    for (int i = 0; i < 8; ++i) {
        const float a = i * 0.785398f;
        const float x = kCentre + std::cos(a) * 84, y = kCentre + std::sin(a) * 84;
        Fill(image, Star(x, y, 9, 3, 4, a), Rgb(255, 240, 255));
    }
}

// The button quads reach below the bottom of the screen by about an eighth of their height, so
// the buttons are painted in the upper part of their pictures: whole on screen.
constexpr float kButtonCentreY = kCentre - 16.0f;
constexpr float kButtonRadius = 110.0f;

Image FretButton(int lane)
{
    Image image(kDrawn, kDrawn, WithAlpha(style::LaneColor(lane), 0));
    const Shape ring = Circle(kCentre, kButtonCentreY, kButtonRadius);
    DropShadow(image, ring, 4, 6, 0.5f);
    Fill(image, ring, style::Gold(ring, 22));
    const Color lane_color = style::LaneColor(lane);
    const Shape socket = Circle(kCentre, kButtonCentreY, 84);
    Fill(image, socket, [&](float x, float y, float d) {
        // A dark, lane-tinted hollow lit from the lower right where the rim lets light in.
        const float depth = SmoothStep(0.0f, 40.0f, -d);
        const float side = SmoothStep(-84.0f, 84.0f, (x - kCentre) * 0.4f + (y - kButtonCentreY) * 0.6f);
        return Mix(Scaled(lane_color, 0.18f), Scaled(lane_color, 0.55f), depth * 0.5f + side * 0.4f);
    });
    Fill(image, Ring(kCentre, kButtonCentreY, 84, 3), Rgb(30, 16, 4));
    Fill(image, Ring(kCentre, kButtonCentreY, 62, 2.5f), WithAlpha(Mix(lane_color, Rgb(255, 255, 255), 0.3f), 0.7f));
    return image;
}

Image PressedButton(int lane)
{
    const Color lane_color = style::LaneColor(lane);
    Image image(kDrawn, kDrawn, WithAlpha(lane_color, 0));
    Glow(image, Circle(kCentre, kButtonCentreY, 92), 18, WithAlpha(lane_color, 0.9f));
    Fill(image, Circle(kCentre, kButtonCentreY, 86), [&](float x, float y, float) {
        const float r = std::hypot(x - kCentre, y - kButtonCentreY) / 86.0f;
        return Mix(Mix(Rgb(255, 255, 255), lane_color, SmoothStep(0.0f, 0.55f, r)), Scaled(lane_color, 0.8f),
                   SmoothStep(0.6f, 1.0f, r));
    });
    return image;
}

// The flash quad of a lane starts 0.10 board units left of its button's centre and is 0.34
// wide, so the flash is painted around that point, 0.29 of the way across its picture.
constexpr float kFlashCentreX = kDrawn * 0.10f / 0.34f;
constexpr float kFlashReach = kFlashCentreX - 6.0f; // to the picture's left edge, less a margin

Image HitFlash(int lane)
{
    const Color lane_color = style::LaneColor(lane);
    Image image(kDrawn, kDrawn, WithAlpha(lane_color, 0));
    const Vec2 root{kFlashCentreX, kDrawn * 0.82f};
    Glow(image, Ellipse(root.x, root.y - 40, kFlashReach - 22, 80), 22, WithAlpha(lane_color, 0.9f));
    // Rays fanning upwards from the button, none reaching past the picture's left edge (nor,
    // to keep the flash even, further right).
    for (int i = 0; i < 9; ++i) {
        const float a = -0.8f + i * 0.2f;
        const float length = std::min((i % 2 == 0) ? 200.0f : 140.0f, kFlashReach / std::max(0.05f, std::fabs(std::sin(a))));
        const Vec2 tip{root.x + std::sin(a) * length, root.y - std::cos(a) * length};
        const Vec2 side{std::cos(a) * 12.0f, std::sin(a) * 12.0f};
        Fill(image, Polygon({{root.x - side.x, root.y - side.y}, tip, {root.x + side.x, root.y + side.y}}),
             [&](float x, float y, float) {
                 const float t = std::hypot(x - root.x, y - root.y) / length;
                 return WithAlpha(Mix(Rgb(255, 255, 255), lane_color, SmoothStep(0.1f, 0.7f, t)), 1.0f - t * 0.8f);
             });
    }
    Fill(image, Ellipse(root.x, root.y - 20, 40, 34), [&](float x, float y, float) {
        const float r = std::hypot((x - root.x) / 40.0f, (y - root.y + 20) / 34.0f);
        return WithAlpha(Mix(Rgb(255, 255, 255), lane_color, SmoothStep(0.2f, 1.0f, r)), 1.0f - 0.5f * r);
    });
    return image;
}

void WriteLanePictures(const AssetContext& context, int lane)
{
    {
        const std::string name = style::kLaneNames[lane];
        const Color color = style::LaneColor(lane);
        style::SaveTarga(context, "Assets/Images/Textures/KZ_" + name + "Note.tga", NoteGem(color, false, 8), 128, 128);
        Image hammerOn = NoteGem(color, true, 8);
        AddHammerOnMark(hammerOn);
        style::SaveTarga(context, "Assets/Images/Textures/KZ_" + name + "Note_HammerOn.tga", hammerOn, 128, 128);
        Image magic = NoteGem(Mix(color, Rgb(170, 90, 255), 0.25f), false, 12);
        AddMagicRunes(magic, color);
        std::string lower = name;
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        style::SaveTarga(context, "Assets/Images/Textures/" + lower + "magic.tga", magic, 128, 128);
        style::SaveTarga(context, "Assets/Images/Textures/" + name + "Button.tga", FretButton(lane), 128, 128);
        style::SaveTarga(context, "Assets/Images/Textures/" + name + "ButtonPress.tga", PressedButton(lane), 128, 128);
        style::SaveTarga(context, "Assets/Images/NotesHit/KZ_" + name + "Hit.tga", HitFlash(lane), 128, 128);
    }
}

void WriteNotePictures(const AssetContext& context)
{
    std::vector<std::function<void()>> jobs;
    for (int lane = 0; lane < 5; ++lane)
        jobs.push_back([&context, lane] { WriteLanePictures(context, lane); });
    RunJobs(jobs);
    // The eleventh note picture: a pearl-white star gem.
    Image pearl = NoteGem(Rgb(236, 232, 255), true, 10);
    AddHammerOnMark(pearl);
    style::SaveTarga(context, "Assets/Images/Textures/20.tga", pearl, 128, 128);
}

const AssetGenerator kNotePictures("visual.pictures.notes", &WriteNotePictures);
} // namespace
