// The heads-up display: the score plate (six digit places, streak sockets, multiplier), the
// morale gauge and its needle, the party picture, the enemy and life bar frames, the eight
// pop-ups and the pause screen.
#include "Generator.h"
#include "common/Parallel.h"
#include "visual/HudLayout.h"
#include "visual/Style.h"

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {
// Pen positions (pixels) at which the HUD prints the six score digits: the score line is
// "%i    %i     %i     %i     %i    %i" printed from x = 51.
std::vector<float> ScoreDigitCentres()
{
    const std::string line = "0    0     0     0     0    0";
    const std::vector<int> advances = GlyphAdvances(kHudFontFace, true, kHudFontHeight, line);
    std::vector<float> centres;
    float pen = 51;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '0')
            centres.push_back(pen + advances[i] * 0.5f);
        pen += advances[i];
    }
    return centres;
}

Image ScorePlate()
{
    // Drawn at twice the 250 x 200 pixels it covers, with the HUD's origin at (0, 300).
    constexpr float k = 2.0f;
    Image image(500, 400, Rgb(60, 30, 10, 0));
    const Shape plate = RoundRect(6 * k, 34 * k, 244 * k, 196 * k, 14 * k);
    DropShadow(image, plate, 3 * k, 5 * k, 0.6f);
    style::Plate(image, plate, 5 * k, 3301);

    // The banner with the word on top.
    const Shape banner = RoundRect(70 * k, 22 * k, 180 * k, 50 * k, 6 * k);
    DropShadow(image, banner, 2 * k, 3 * k, 0.5f);
    style::ParchmentPanel(image, banner, 3302);
    TextStyle title = style::TitleText(17 * k);
    title.fill = Rgb(120, 30, 20);
    title.fillBottom = Rgb(70, 14, 8);
    title.outline = 0;
    title.shadow = 0;
    DrawText(image, "SCORE", 125 * k, 43 * k, title, Align::Center);

    // Ivory digit places, one under each digit the score line prints (baseline at 84).
    const float digitWidth = static_cast<float>(GlyphAdvances(kHudFontFace, true, kHudFontHeight, "0")[0]);
    for (float centre : ScoreDigitCentres()) {
        const Shape slot = RoundRect((centre - digitWidth * 0.5f - 5) * k, 65 * k, (centre + digitWidth * 0.5f + 5) * k, 90 * k, 4 * k);
        Fill(image, Grown(slot, 2 * k), style::Gold(Grown(slot, 2 * k), 2 * k));
        Fill(image, slot, [&](float x, float y, float d) {
            return Scaled(style::Parchment(x, y, 3303), 0.8f + 0.2f * SmoothStep(0.0f, 6.0f * k, -d));
        });
    }

    // Sockets for the ten streak marks ("o" printed at these x, baseline 115).
    const float streakX[10] = {46, 63, 79, 96, 111, 127, 143, 159, 175, 191};
    const float mark = static_cast<float>(GlyphAdvances(kHudFontFace, true, kHudFontHeight, "o")[0]);
    for (float x : streakX) {
        const float cx = (x + mark * 0.5f) * k, cy = (115 - kHudFontHeight * 0.27f) * k;
        const Shape socket = Circle(cx, cy, 7 * k);
        Fill(image, socket, style::Gold(socket, 2.5f * k));
        Fill(image, Circle(cx, cy, 5 * k), [&](float px, float py, float d) {
            return Scaled(style::Parchment(px, py, 3304), 0.75f + 0.25f * SmoothStep(0.0f, 4.0f * k, -d));
        });
    }
    TextStyle small = style::LabelText(10 * k);
    small.outline = 1.2f * k;
    DrawText(image, "STREAK", 125 * k, 138 * k, small, Align::Center);

    // The multiplier medallion, where "X n" is printed at (115, 180).
    const std::vector<int> multiplierAdvances = GlyphAdvances(kHudFontFace, true, kHudFontHeight, "X 4");
    const float textWidth = static_cast<float>(std::accumulate(multiplierAdvances.begin(), multiplierAdvances.end(), 0));
    const float mx = 115 + textWidth * 0.5f, my = 180 - kHudFontHeight * 0.36f;
    const Shape medal = Ellipse(mx * k, my * k, (textWidth * 0.5f + 13) * k, 15 * k);
    Fill(image, Grown(medal, 3 * k), style::Gold(Grown(medal, 3 * k), 3 * k));
    Fill(image, medal, [&](float x, float y, float d) {
        return Scaled(style::Parchment(x, y, 3305), 0.8f + 0.2f * SmoothStep(0.0f, 6.0f * k, -d));
    });
    DrawText(image, "COMBO", 62 * k, 184 * k, small, Align::Center);
    return image;
}

Image MoraleGauge()
{
    // 150 x 150 pixels at twice the size; the needle turns about (76.5, 102).
    constexpr float k = 2.0f;
    Image image(300, 300, Rgb(60, 30, 10, 0));
    const float px = 76.5f * k, py = 102 * k;
    const Shape dial = Circle(75 * k, 80 * k, 70 * k);
    DropShadow(image, dial, 3 * k, 5 * k, 0.6f);
    style::Plate(image, dial, 6 * k, 3401);
    // The coloured arc: low morale on the left (red), high on the right (green).
    const float arcRadius = 58 * k;
    Fill(image, Intersect(Ring(px, py, arcRadius, 7 * k), RoundRect(0, 0, 300, py, 0)), [&](float x, float y, float) {
        const float angle = std::atan2(y - py, x - px); // -pi (left) .. 0 (right)
        const float t = std::clamp(1.0f + angle / 3.1415927f, 0.0f, 1.0f);
        const Color low = Rgb(220, 40, 30), mid = Rgb(240, 200, 40), high = Rgb(60, 200, 70);
        return t < 0.5f ? Mix(low, mid, t * 2) : Mix(mid, high, t * 2 - 1);
    });
    for (int i = 0; i <= 10; ++i) {
        const float a = 3.1415927f * (1.0f - i / 10.0f);
        const float r0 = arcRadius - ((i % 5 == 0) ? 12 : 9) * k, r1 = arcRadius - 7 * k;
        Fill(image, Segment({px + std::cos(a) * r0, py - std::sin(a) * r0}, {px + std::cos(a) * r1, py - std::sin(a) * r1}, 1.2f * k),
             Rgb(250, 230, 170));
    }
    TextStyle label = style::LabelText(13 * k);
    label.outline = 1.5f * k;
    DrawText(image, "MORALE", 75 * k, 132 * k, label, Align::Center);
    const Shape hub = Circle(px, py, 8 * k);
    Fill(image, hub, style::Gold(hub, 4 * k));
    return image;
}

Image MoraleNeedle()
{
    // 174 x 75 pixels at twice the size: an upright needle whose foot is the pivot.
    constexpr float k = 2.0f;
    Image image(348, 150, Rgb(120, 20, 10, 0));
    const float cx = 87 * k;
    const Shape needle = Polygon({{cx, 4 * k}, {cx + 4.5f * k, 58 * k}, {cx, 75 * k}, {cx - 4.5f * k, 58 * k}});
    DropShadow(image, needle, 2 * k, 2 * k, 0.6f);
    Fill(image, needle, [&](float x, float, float) { return x < cx ? Rgb(230, 60, 40) : Rgb(150, 20, 14); });
    return image;
}

Image PartyPicture()
{
    Image image(256, 128, Rgb(60, 30, 10, 0));
    for (int i = 0; i < 2; ++i) {
        const float cx = 64 + i * 128.0f;
        const Shape frame = RoundRect(cx - 58, 6, cx + 58, 122, 16);
        style::Plate(image, frame, 6, 3501 + i);
        const Color cloak = i == 0 ? Rgb(40, 80, 170) : Rgb(110, 50, 150);
        Fill(image, Ellipse(cx, 120, 44, 40), cloak);
        Fill(image, Circle(cx, 62, 24), Rgb(236, 196, 160));
        if (i == 0) // Wedge's helmet
            Fill(image, Intersect(Circle(cx, 60, 27), RoundRect(cx - 30, 30, cx + 30, 58, 0)), style::Silver(Circle(cx, 60, 27), 6));
        else // Mervin's hat and beard
        {
            Fill(image, Polygon({{cx - 34, 48}, {cx + 34, 48}, {cx + 6, 0}}), cloak);
            Fill(image, Polygon({{cx - 18, 70}, {cx + 18, 70}, {cx, 104}}), Rgb(235, 235, 240));
        }
        Fill(image, Circle(cx - 8, 62, 3), Rgb(40, 30, 20));
        Fill(image, Circle(cx + 8, 62, 3), Rgb(40, 30, 20));
    }
    return image;
}

Image EnemyBarFrame()
{
    // 368 x 55 pixels at twice the size; the HUD's yellow bar fills x 35..335, y 30..45.
    constexpr float k = 2.0f;
    Image image(736, 110, Rgb(60, 30, 10, 0));
    const Shape plate = RoundRect(4 * k, 1 * k, 364 * k, 54 * k, 10 * k);
    style::Plate(image, plate, 4 * k, 3601);
    Fill(image, RoundRect(33 * k, 28 * k, 337 * k, 47 * k, 3 * k), Rgb(24, 10, 4));
    TextStyle label = style::TitleText(15 * k);
    DrawText(image, "ENEMY", 184 * k, 22 * k, label, Align::Center);
    for (float x : {18.0f, 350.0f}) {
        const Shape gem = Circle(x * k, 37 * k, 7 * k);
        Fill(image, gem, style::FacetedGem(Rgb(200, 30, 30), x * k, 37 * k, 7 * k, 6));
    }
    return image;
}

Image LifeBarFrame()
{
    // 176 x 306 pixels at twice the size. The party-life bar runs along the board's left edge,
    // which crosses this frame from (169, 6) at the top to (19, 306) at the bottom, 9 pixels
    // wide at the top and 24 at the bottom; the right frame is the same picture mirrored.
    constexpr float k = 2.0f;
    Image image(352, 612, Rgb(60, 30, 10, 0));
    const Vec2 top{169 * k, 6 * k}, bottom{19 * k, 306 * k};
    auto railPoint = [&](float t, float side) {
        const float halfWidth = (4.6f + 7.4f * t) * k + 4 * k;
        const float dx = bottom.x - top.x, dy = bottom.y - top.y;
        const float len = std::hypot(dx, dy);
        return Vec2{top.x + dx * t + side * halfWidth * dy / len, top.y + dy * t - side * halfWidth * dx / len};
    };
    const Shape channel = Polygon({railPoint(-0.02f, -1), railPoint(-0.02f, 1), railPoint(1.05f, 1), railPoint(1.05f, -1)});
    const Shape rail = Grown(channel, 5 * k);
    DropShadow(image, rail, 3 * k, 4 * k, 0.55f);
    Fill(image, rail, style::Gold(rail, 4 * k));
    Fill(image, channel, Rgb(20, 8, 2));
    // Gem studs along the rails.
    for (int i = 1; i < 6; ++i) {
        const float t = i / 6.0f;
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 p = railPoint(t, side * 1.45f);
            Fill(image, Circle(p.x, p.y, 3.5f * k), style::FacetedGem(Rgb(190, 30, 40), p.x, p.y, 3.5f * k, 6));
        }
    }
    const Shape cap = Circle(top.x, top.y + 10 * k, 10 * k);
    Fill(image, cap, style::Gold(cap, 4 * k));
    Fill(image, Circle(top.x, top.y + 10 * k, 6 * k), style::FacetedGem(Rgb(230, 40, 40), top.x, top.y + 10 * k, 6 * k, 6));
    return image;
}

struct PopUp {
    const char* file;
    const char* words;
    Color glow;
};

Image PopUpPicture(const PopUp& popUp)
{
    Image image(1024, 256, WithAlpha(popUp.glow, 0));
    const Shape ribbon = Polygon({{60, 70}, {964, 70}, {1010, 128}, {964, 186}, {60, 186}, {14, 128}});
    Glow(image, ribbon, 24, WithAlpha(popUp.glow, 0.7f));
    Fill(image, ribbon, [&](float x, float y, float d) {
        const Color base = Mix(Rgb(40, 20, 8), Scaled(popUp.glow, 0.35f), 0.5f);
        return WithAlpha(Scaled(style::Wood(x, y, 3701, false, base), 0.8f + 0.4f * SmoothStep(0.0f, 20.0f, -d)), 0.92f);
    });
    Fill(image, Subtract(ribbon, Grown(ribbon, -6)), style::Gold(ribbon, 6));
    TextStyle text = style::TitleText(110);
    text.size = FitTextSize(popUp.words, text, 860);
    text.glow = 10;
    text.glowColor = WithAlpha(popUp.glow, 0.8f);
    DrawText(image, popUp.words, 512, 128 + text.size * 0.36f, text, Align::Center);
    return image;
}

Image PauseScreen()
{
    // 300 x 340 pixels at twice the size; the pause items are printed at y 300, 340 and 380
    // (170, 210 and 250 on the panel), from x 355 (105 on the panel).
    constexpr float k = 2.0f;
    Image image(600, 680, Rgb(60, 30, 10, 0));
    const Shape scroll = RoundRect(18 * k, 26 * k, 282 * k, 314 * k, 8 * k);
    DropShadow(image, scroll, 4 * k, 8 * k, 0.7f);
    style::ParchmentPanel(image, scroll, 3801);
    for (float y : {20.0f, 320.0f}) {
        const Shape roller = RoundRect(6 * k, (y - 12) * k, 294 * k, (y + 12) * k, 12 * k);
        DropShadow(image, roller, 2 * k, 4 * k, 0.6f);
        Fill(image, roller, [&](float x, float py, float d) {
            const float across = (py - y * k) / (12 * k);
            return Scaled(style::Wood(x, py, 3802, false, Rgb(120, 70, 34)), 1.05f - 0.55f * across * across +
                                                                               0.1f * SmoothStep(0.0f, 3.0f * k, -d));
        });
        for (float x : {16.0f, 284.0f}) {
            const Shape knob = Circle(x * k, y * k, 13 * k);
            Fill(image, knob, style::Gold(knob, 6 * k));
        }
    }
    TextStyle title = style::TitleText(50 * k);
    title.glow = 6 * k;
    title.glowColor = {1, 0.85f, 0.4f, 0.5f};
    DrawText(image, "Paused", 150 * k, 100 * k, title, Align::Center);
    Fill(image, Segment({60 * k, 124 * k}, {240 * k, 124 * k}, 1.5f * k), Rgb(120, 70, 30));
    Fill(image, Star(150 * k, 124 * k, 9 * k, 3 * k, 4), style::Gold(Star(150 * k, 124 * k, 9 * k, 3 * k, 4), 3 * k));
    for (float y : {162.0f, 202.0f, 242.0f}) {
        // A lighter band behind each item keeps the red and black labels readable.
        Fill(image, RoundRect(70 * k, (y - 18) * k, 230 * k, (y + 8) * k, 10 * k), {1, 0.97f, 0.88f, 0.35f});
    }
    Fill(image, Segment({60 * k, 276 * k}, {240 * k, 276 * k}, 1.5f * k), Rgb(120, 70, 30));
    return image;
}

const PopUp kPopUps[] = {
    {"fullmana", "Mana Full!", Rgb(80, 140, 255)},     {"lowhealth", "Low Health!", Rgb(255, 60, 40)},
    {"partydead", "Party Defeated", Rgb(160, 20, 20)}, {"enemydead", "Enemy Defeated!", Rgb(255, 200, 60)},
    {"Healing", "Healing", Rgb(70, 230, 110)},          {"Damage", "Damage", Rgb(255, 90, 40)},
    {"Strength", "Strength", Rgb(255, 150, 30)},        {"Defense", "Defense", Rgb(120, 190, 255)},
};

void WriteHudPictures(const AssetContext& context)
{
    std::vector<std::function<void()>> jobs = {
        [&] { style::SaveTarga(context, "Assets/Images/HUD/ScorePlate.tga", ScorePlate(), 256, 256); },
        [&] { style::SaveTarga(context, "Assets/Images/HUD/MoraleGauge.tga", MoraleGauge(), 256, 256); },
        [&] { style::SaveTarga(context, "Assets/Images/HUD/MoraleNeedle.tga", MoraleNeedle(), 256, 128); },
        [&] { style::SaveTarga(context, "Assets/Images/HUD/Party.tga", PartyPicture(), 256, 128); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/enemybar.tga", EnemyBarFrame(), 512, 64); },
        [&] { style::SaveTarga(context, "Assets/Images/Textures/lifebar.tga", LifeBarFrame(), 256, 512); },
        [&] { style::SaveTarga(context, "Assets/Images/Menu/PauseScreen.tga", PauseScreen(), 512, 512); },
    };
    for (const PopUp& popUp : kPopUps)
        jobs.push_back([&context, &popUp] {
            style::SaveTarga(context, std::string("Assets/Images/HUD/") + popUp.file + ".tga", PopUpPicture(popUp), 512, 128);
        });
    RunJobs(jobs);
}

const AssetGenerator kHudPictures("visual.pictures.hud", &WriteHudPictures);
} // namespace
