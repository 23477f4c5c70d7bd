// The credits pictures: the strike bar (resting and pressed) that the scrolling lines pass,
// and seventeen portraits (24-bit bitmaps), Portrait00.bmp to Portrait16.bmp for the slots
// 0 to 16: painted busts of the game's people in gilded frames.
#include "Generator.h"
#include "common/Parallel.h"
#include "common/Random.h"
#include "visual/Style.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {
// 328 x 128 pixels on screen at twice the size; the lines pass its middle (y 100 on screen).
Image CreditsBar(bool pressed)
{
    Image image(656, 256, Rgb(40, 20, 6, 0));
    const Shape bar = RoundRect(40, 110, 640, 146, 18);
    if (pressed)
        Glow(image, bar, 26, {0.4f, 1.0f, 0.5f, 0.9f});
    DropShadow(image, bar, 4, 8, 0.6f);
    Fill(image, bar, style::Gold(bar, 10));
    Fill(image, RoundRect(60, 120, 620, 136, 8), pressed ? Rgb(150, 255, 170) : Rgb(60, 30, 12));
    const Shape gem = Circle(54, 128, 46);
    Fill(image, gem, style::Gold(gem, 12));
    Fill(image, Circle(54, 128, 34), style::FacetedGem(pressed ? Rgb(90, 255, 120) : style::LaneColor(0), 54, 128, 34, 8));
    return image;
}

struct Sitter {
    Color robe, skin, hair, backdrop;
    int headwear; // 0 none, 1 pointed hat, 2 helmet, 3 hood, 4 crown, 5 feathered cap
    bool beard;
};

Image Portrait(int slot)
{
    static const Color robes[] = {Rgb(40, 70, 150), Rgb(110, 40, 140), Rgb(150, 40, 40), Rgb(40, 110, 60), Rgb(160, 110, 40), Rgb(70, 70, 80)};
    static const Color skins[] = {Rgb(240, 200, 166), Rgb(214, 164, 120), Rgb(170, 120, 84), Rgb(120, 84, 60)};
    static const Color hairs[] = {Rgb(60, 40, 20), Rgb(200, 170, 90), Rgb(30, 24, 20), Rgb(150, 60, 30), Rgb(220, 220, 226)};
    Random random(8100 + slot);
    const Sitter sitter{robes[random.Below(6)], skins[random.Below(4)], hairs[random.Below(5)],
                        Mix(Rgb(60, 30, 20), Rgb(30, 40, 60), random.Unit()), random.Below(6), random.Below(3) == 0};

    Image image(400, 300);
    FillAll(image, [&](float x, float y, float) {
        const float r = std::hypot(x - 200, y - 130) / 260.0f;
        return Mix(Scaled(sitter.backdrop, 1.6f), Scaled(sitter.backdrop, 0.5f), std::clamp(r, 0.0f, 1.0f));
    });
    const float cx = 200 + random.Range(-10, 10);
    // Shoulders and robe.
    const Shape robe = Ellipse(cx, 330, 150, 120);
    Fill(image, robe, [&](float x, float y, float d) { return Scaled(sitter.robe, 0.6f + 0.6f * style::BevelLight(robe, x, y, d, 60)); });
    Fill(image, Polygon({{cx - 30, 220}, {cx + 30, 220}, {cx, 290}}), Scaled(sitter.robe, 0.5f));
    const Shape clasp = Circle(cx, 236, 9);
    Fill(image, clasp, style::Gold(clasp, 4));
    // Head.
    const Shape head = Ellipse(cx, 140, 52, 64);
    Fill(image, Ellipse(cx, 100, 58, 50), sitter.hair);
    Fill(image, head, [&](float x, float y, float d) { return Scaled(sitter.skin, 0.75f + 0.35f * style::BevelLight(head, x, y, d, 40)); });
    for (float side : {-1.0f, 1.0f}) {
        Fill(image, Ellipse(cx + side * 20, 136, 8, 5), Rgb(250, 250, 245));
        Fill(image, Circle(cx + side * 20, 136, 3.5f), Rgb(50, 36, 24));
        Fill(image, Segment({cx + side * 10, 122}, {cx + side * 30, 120}, 2.5f), Scaled(sitter.hair, 0.8f));
    }
    Fill(image, Polygon({{cx, 140}, {cx + 7, 162}, {cx - 5, 164}}), Scaled(sitter.skin, 0.7f));
    Fill(image, Segment({cx - 14, 180}, {cx + 14, 180}, 2.5f), Rgb(150, 60, 50));
    if (sitter.beard)
        Fill(image, Polygon({{cx - 44, 160}, {cx + 44, 160}, {cx + 20, 215}, {cx, 232}, {cx - 20, 215}}), sitter.hair);
    switch (sitter.headwear) {
    case 1: Fill(image, Polygon({{cx - 70, 96}, {cx + 70, 96}, {cx + 20, 10}, {cx - 6, -20}}), sitter.robe); break;
    case 2: {
        const Shape helmet = Intersect(Ellipse(cx, 120, 60, 72), RoundRect(cx - 70, 40, cx + 70, 112, 0));
        Fill(image, helmet, style::Silver(helmet, 10));
        break;
    }
    case 3: Fill(image, Subtract(Ellipse(cx, 130, 74, 92), Ellipse(cx, 148, 52, 66)), Scaled(sitter.robe, 0.7f)); break;
    case 4: {
        const Shape crown = Polygon({{cx - 48, 86}, {cx + 48, 86}, {cx + 52, 50}, {cx + 26, 70}, {cx, 40}, {cx - 26, 70}, {cx - 52, 50}});
        Fill(image, crown, style::Gold(crown, 6));
        break;
    }
    case 5:
        Fill(image, Ellipse(cx, 84, 66, 20), Scaled(sitter.robe, 0.8f));
        Fill(image, Polygon({{cx + 30, 80}, {cx + 110, 20}, {cx + 50, 84}}), Rgb(240, 230, 210));
        break;
    default: break;
    }
    // A gilded oval frame.
    const Shape frame = Subtract(RoundRect(0, 0, 400, 300, 0), Ellipse(200, 150, 180, 136));
    Fill(image, frame, Rgb(40, 20, 10));
    Fill(image, Subtract(Ellipse(200, 150, 192, 148), Ellipse(200, 150, 178, 134)), style::Gold(Ellipse(200, 150, 192, 148), 10));
    return image;
}

void WriteCreditsPictures(const AssetContext& context)
{
    std::vector<std::function<void()>> jobs = {
        [&] { style::SaveTarga(context, "Assets/Images/Credits/BarResting.tga", CreditsBar(false), 256, 128); },
        [&] { style::SaveTarga(context, "Assets/Images/Credits/BarPressed.tga", CreditsBar(true), 256, 128); },
    };
    for (int slot = 0; slot < 17; ++slot)
        jobs.push_back([&context, slot] {
            char name[64];
            std::snprintf(name, sizeof name, "Assets/Images/Credits/Portrait%02d.bmp", slot);
            style::SaveBitmap(context, name, Portrait(slot), 512, 256);
        });
    RunJobs(jobs);
}

const AssetGenerator kCreditsPictures("visual.pictures.credits", &WriteCreditsPictures);
} // namespace
