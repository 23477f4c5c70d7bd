#pragma once
// Material atlases for the models: the game draws them unlit (the textures replace the
// colour), so each material cell carries its own shading. Across a cell the material runs
// from its shadow (left) to its highlight (right); a vertex picks the column that its normal
// earns under a fixed light, which shades the model like a lit one. Down a cell the material
// may vary with a pattern coordinate (bands, wear, glow).
#include "common/Image.h"
#include "visual/Mesh.h"

#include <cstdint>
#include <functional>
#include <vector>

enum class Grain { Plain, Cloth, Wood, Metal, Stone, Skin, Glow, Scales, Fur, Bands };

struct Material {
    Color base;
    Grain grain = Grain::Plain;
    float shine = 0.0f; // strength of the highlight at the bright end
};

// The light every atlas is shaded for (model space: from above, in front, a little left).
V3 AtlasLight();

class Atlas {
public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 8;

    // Adds a material and returns its cell.
    int Add(const Material& material);
    Image Paint(int size, std::uint32_t seed) const;

    // Texture coordinates for `cell`: u from the vertex normal under the light, v from the
    // pattern coordinate (0..1, clamped; 0.5 when none is given).
    std::function<void(Vertex&)> Shade(int cell, std::function<float(const Vertex&)> pattern = {}) const;
    // Shade a whole mesh with one cell.
    Mesh Shaded(Mesh mesh, int cell, std::function<float(const Vertex&)> pattern = {}) const;

private:
    std::vector<Material> materials_;
};
