// The fretboard pictures: the celtic parchment of normal play and the magic parchment shown
// while a spell runs. Both tile along the board (they scroll), and carry the five strings
// at the lane centres (lane i at x = 0.235 i - 0.47 on a board 1.2 wide).
#include "Generator.h"
#include "common/Parallel.h"
#include "common/Noise.h"
#include "common/Random.h"
#include "visual/Style.h"

#include <cmath>

namespace {
constexpr int kWidth = 256;
constexpr int kHeight = 1024;
constexpr float kBraidPeriod = 64.0f; // divides kHeight, so the border tiles

float LaneX(int lane) { return kWidth * (0.5f + (0.235f * lane - 0.47f) / 1.2f); }

// Draws `draw` at y and at y +- kHeight so shapes crossing the top or bottom edge wrap.
template <typename DrawFunction> void Wrapped(DrawFunction draw)
{
    for (int shift = -1; shift <= 1; ++shift)
        draw(static_cast<float>(shift * kHeight));
}

void Strings(Image& image, const Color& string, const Color& glow, float glowAmount)
{
    for (int lane = 0; lane < 5; ++lane) {
        const float x = LaneX(lane);
        const Shape line = RoundRect(x - 1.6f, -4, x + 1.6f, kHeight + 4, 1.5f);
        if (glowAmount > 0)
            Glow(image, line, 5, WithAlpha(glow, glowAmount));
        else
            DropShadow(image, line, 2, 2, 0.5f);
        Fill(image, line, [&](float px, float, float) {
            const float across = (px - x) / 1.6f;
            return Mix(string, Rgb(255, 250, 220), 0.6f * (1.0f - std::abs(across + 0.3f)));
        });
    }
}

// A two-strand plait running down one edge, each strand passing over and under in turn.
void Braid(Image& image, float centre, const Color& strand, const Color& edge)
{
    const float amplitude = 5.0f;
    for (int pass = 0; pass < 2; ++pass) {
        for (int strandIndex = 0; strandIndex < 2; ++strandIndex) {
            const float sign = strandIndex == 0 ? 1.0f : -1.0f;
            for (int segment = 0; segment < kHeight / static_cast<int>(kBraidPeriod) * 2 + 2; ++segment) {
                // Each half period is one arc; a strand is on top in every other arc.
                const bool onTop = ((segment + strandIndex) % 2) == 0;
                if (onTop != (pass == 1))
                    continue;
                const float y0 = (segment - 1) * kBraidPeriod * 0.5f;
                std::vector<Vec2> path;
                for (int i = 0; i <= 8; ++i) {
                    const float y = y0 + kBraidPeriod * 0.5f * i / 8.0f;
                    path.push_back({centre + sign * amplitude * std::sin(y * 6.2831853f / kBraidPeriod), y});
                }
                for (size_t i = 0; i + 1 < path.size(); ++i) {
                    Fill(image, Segment(path[i], path[i + 1], 2.6f), edge);
                    Fill(image, Segment(path[i], path[i + 1], 1.5f), strand);
                }
            }
        }
    }
}

Image CelticParchment()
{
    Image image(kWidth, kHeight);
    FillAll(image, [](float x, float y, float) {
        Color c = style::Parchment(x, y, 4101, 0.6f, kHeight);
        // Darker towards the edges, as old parchment is.
        const float edge = std::min(x, kWidth - x) / (kWidth * 0.5f);
        return Scaled(c, 0.78f + 0.22f * SmoothStep(0.0f, 0.5f, edge));
    });
    // Faint knot rosettes between the strings, a pattern that repeats along the board.
    for (int lane = 0; lane < 4; ++lane) {
        const float x = (LaneX(lane) + LaneX(lane + 1)) * 0.5f;
        for (int k = 0; k < 4; ++k) {
            const float y = (k + (lane % 2) * 0.5f) * kHeight / 4.0f + 64;
            Wrapped([&](float shift) {
                Fill(image, Ring(x, y + shift, 14, 1.2f), {0.45f, 0.28f, 0.12f, 0.25f});
                Fill(image, Star(x, y + shift, 10, 4, 4), {0.45f, 0.28f, 0.12f, 0.2f});
            });
        }
    }
    for (float side : {7.0f, kWidth - 7.0f}) {
        Fill(image, RoundRect(side - 6.5f, -2, side + 6.5f, kHeight + 2, 0), Rgb(86, 46, 20));
        Braid(image, side, Rgb(214, 168, 70), Rgb(60, 30, 10));
    }
    Strings(image, Rgb(150, 104, 40), {}, 0);
    return image;
}

Image MagicParchment()
{
    Image image(kWidth, kHeight);
    FillAll(image, [](float x, float y, float) {
        const Color base = style::Parchment(x, y, 4202, 0.6f, kHeight);
        Color c = Mix(Scaled(base, 0.55f), Rgb(72, 40, 130), 0.55f);
        const float swirl = ValueNoise(77, 8).Fractal(x / 128.0f, y / 128.0f, 3);
        c = Mix(c, Rgb(130, 90, 220), 0.3f * SmoothStep(0.55f, 0.85f, swirl));
        const float edge = std::min(x, kWidth - x) / (kWidth * 0.5f);
        return Scaled(c, 0.7f + 0.3f * SmoothStep(0.0f, 0.5f, edge));
    });
    // Glowing runes down both edges and sparkles scattered over the board.
    Random random(4203);
    for (int i = 0; i < 16; ++i) {
        const float y = (i + 0.5f) * kHeight / 16.0f;
        for (float x : {8.0f, kWidth - 8.0f}) {
            Wrapped([&](float shift) {
                const float cy = y + shift;
                Glow(image, Circle(x, cy, 4), 6, {0.8f, 0.6f, 1.0f, 0.9f});
                const int kind = i % 4;
                const Color ink = Rgb(240, 220, 255);
                if (kind == 0)
                    Fill(image, Segment({x - 4, cy - 7}, {x + 4, cy + 7}, 1.2f), ink);
                if (kind <= 1)
                    Fill(image, Segment({x, cy - 8}, {x, cy + 8}, 1.2f), ink);
                if (kind == 2)
                    Fill(image, Ring(x, cy, 5, 1.1f), ink);
                if (kind == 3)
                    Fill(image, Star(x, cy, 7, 2.5f, 4), ink);
                Fill(image, Segment({x - 4, cy + (kind - 1.5f) * 3}, {x + 4, cy - 2}, 1.1f), ink);
            });
        }
    }
    for (int i = 0; i < 60; ++i) {
        const float x = random.Range(16, kWidth - 16), y = random.Range(0, kHeight);
        const float size = random.Range(1.5f, 4.0f);
        Wrapped([&](float shift) {
            Fill(image, Star(x, y + shift, size * 2, size * 0.5f, 4), {1, 0.95f, 1, random.Range(0.3f, 0.8f)});
        });
    }
    for (float side : {2.0f, kWidth - 2.0f})
        Fill(image, RoundRect(side - 2, -2, side + 2, kHeight + 2, 0), Rgb(230, 200, 255));
    Strings(image, Rgb(200, 170, 255), Rgb(170, 110, 255), 0.7f);
    return image;
}

void WriteBoardPictures(const AssetContext& context)
{
    RunJobs({[&] { style::SaveTarga(context, "Assets/Images/Textures/celticparchment.tga", CelticParchment(), kWidth, kHeight, 24); },
             [&] { style::SaveTarga(context, "Assets/Images/Textures/magicparchment.tga", MagicParchment(), kWidth, kHeight, 24); }});
}

const AssetGenerator kBoardPictures("visual.pictures.board", &WriteBoardPictures);
} // namespace
