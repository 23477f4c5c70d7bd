/*
 * Paints materials into a grid of cells and gives mesh vertices the texture coordinates that pick
 * a shade from them. The index Add returns ties the two halves together: Paint places the material
 * by it and Shade finds the cell by the same column and row arithmetic. Both must agree that shade
 * grows to the right, or models would be lit backwards.
 */
#include "visual/Atlas.h"

#include "common/Noise.h"
#include "common/Paint.h"

#include <algorithm>
#include <stdexcept>

V3 AtlasLight() { return Normalized({-0.35f, 0.8f, 0.55f}); }

int Atlas::Add(const Material& material)
{
    // The grid holds 4 x 8 = 32 materials; one more would be painted below the picture.
    if (static_cast<int>(materials_.size()) >= kColumns * kRows)
        throw std::runtime_error("atlas is full");
    materials_.push_back(material);
    return static_cast<int>(materials_.size()) - 1;
}

namespace {
float GrainAt(Grain grain, float x, float y, std::uint32_t seed)
{
    const ValueNoise noise(seed);
    switch (grain) {
    case Grain::Plain: return 1.0f;
    case Grain::Cloth: return 0.92f + 0.12f * noise.Fractal(x / 3.0f, y / 3.0f, 2);
    case Grain::Wood: return 0.8f + 0.35f * noise.Fractal(x / 40.0f, y / 2.0f, 3);
    case Grain::Metal: return 0.95f + 0.08f * noise.Fractal(x / 20.0f, y / 6.0f, 2);
    case Grain::Stone: return 0.75f + 0.4f * noise.Fractal(x / 5.0f, y / 5.0f, 4);
    case Grain::Skin: return 0.97f + 0.05f * noise.Fractal(x / 6.0f, y / 6.0f, 2);
    case Grain::Glow: return 1.0f;
    case Grain::Scales: {
        // Every other row of scales is shifted by 3, half a scale's width: at x 4, y 6 the row is
        // 1 and sx is (7 mod 6) / 6 = 0.17.
        const float sx = std::fmod(x + (static_cast<int>(y / 5.0f) % 2) * 3.0f, 6.0f) / 6.0f;
        const float sy = std::fmod(y, 5.0f) / 5.0f;
        return 0.75f + 0.35f * (1.0f - std::hypot(sx - 0.5f, sy - 0.3f));
    }
    case Grain::Fur: return 0.8f + 0.3f * noise.Fractal(x / 8.0f, y / 1.5f, 3);
    // The factor is 1 at the ends of each 16 pixel period and dips to 0.7 around its middle.
    case Grain::Bands: return 0.7f + 0.3f * SmoothStep(0.2f, 0.3f, std::abs(std::fmod(y, 16.0f) / 16.0f - 0.5f) * 2.0f);
    }
    return 1.0f;
}
} // namespace

Image Atlas::Paint(int size, std::uint32_t seed) const
{
    Image image(size, size, Rgb(128, 128, 128));
    // A size of 256 gives cells of 64 by 32. Pixels that no material covers keep the grey fill.
    const int cellW = size / kColumns, cellH = size / kRows;
    for (size_t index = 0; index < materials_.size(); ++index) {
        const Material& m = materials_[index];
        const int left = static_cast<int>(index % kColumns) * cellW, top = static_cast<int>(index / kColumns) * cellH;
        for (int y = 0; y < cellH; ++y)
            for (int x = 0; x < cellW; ++x) {
                const float shade = (x + 0.5f) / cellW;
                Color c;
                if (m.grain == Grain::Glow) {
                    c = Mix(m.base, Rgb(255, 255, 240), 0.5f * shade);
                } else {
                    // Shadows go cooler and darker, light warmer; the highlight comes last.
                    const Color dark = Mix(Scaled(m.base, 0.32f), Rgb(30, 26, 48), 0.25f);
                    const Color lit = Mix(m.base, Rgb(255, 240, 210), 0.12f);
                    c = Mix(dark, lit, SmoothStep(0.0f, 0.85f, shade));
                    c = Mix(c, Rgb(255, 250, 235), m.shine * SmoothStep(0.82f, 1.0f, shade));
                    // Adding the index to the seed gives each material its own noise. The factor
                    // can exceed 1, hence the clamp below.
                    c = Scaled(c, GrainAt(m.grain, static_cast<float>(left + x), static_cast<float>(top + y), seed + static_cast<std::uint32_t>(index)));
                }
                image.At(left + x, top + y) = {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), 1};
            }
    }
    return image;
}

std::function<void(Vertex&)> Atlas::Shade(int cell, std::function<float(const Vertex&)> pattern) const
{
    // Inset by a sixth of a cell, so filtering and small mipmaps stay inside the cell.
    const float w = 1.0f / kColumns, h = 1.0f / kRows;
    // v0 is the cell's bottom edge, as v runs upwards: cell 5 is column 1, row 1, so u0 = 0.25 and
    // v0 = 1 - 2/8 = 0.75.
    const float u0 = (cell % kColumns) * w, v0 = 1.0f - (cell / kColumns + 1) * h;
    return [=](Vertex& vertex) {
        const float light = 0.5f + 0.5f * Dot(Normalized(vertex.normal), AtlasLight());
        const float p = pattern ? std::clamp(pattern(vertex), 0.0f, 1.0f) : 0.5f;
        // A normal facing the light lands at 0.84 of the cell's width, one facing away at 0.16.
        vertex.u = u0 + w * (0.16f + 0.68f * light);
        // Picture rows run top-down, texture v bottom-up: row 0 of the cell is its top.
        vertex.v = v0 + h * (0.84f - 0.68f * p);
    };
}

Mesh Atlas::Shaded(Mesh mesh, int cell, std::function<float(const Vertex&)> pattern) const
{
    return Mapped(std::move(mesh), Shade(cell, std::move(pattern)));
}
