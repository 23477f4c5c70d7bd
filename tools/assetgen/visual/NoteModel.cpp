// The note model: a round gem in a gold setting, lying on the fretboard. The note track turns
// it 1.5 radians about x and scales it by 0.1, so its girdle (radius 1 here) is 0.2 wide on
// the board, within the lanes' 0.235 spacing. Its pictures are the gems seen from above: the
// model maps its top view onto them, the girdle onto the setting's rim.
#include "Generator.h"
#include "visual/MeshFiles.h"
#include "visual/NoteGeometry.h"

#include <cmath>

namespace {
constexpr int kSides = 16;

// One ring of the gem's profile: radius and height.
struct Ring {
    float radius, height;
};

Mesh NoteGem()
{
    // From the bottom of the setting to the table.
    const Ring profile[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.24f}, {0.8f, 0.32f}, {0.42f, 0.7f}, {0.0f, 0.7f}};
    Mesh mesh;
    for (size_t r = 0; r + 1 < std::size(profile); ++r) {
        const Ring a = profile[r], b = profile[r + 1];
        // Each band gets its own vertices, so the facets stay flat.
        for (int i = 0; i < kSides; ++i) {
            const float a0 = 6.2831853f * i / kSides, a1 = 6.2831853f * (i + 1) / kSides;
            const V3 p00{std::cos(a0) * a.radius, a.height, std::sin(a0) * a.radius};
            const V3 p01{std::cos(a1) * a.radius, a.height, std::sin(a1) * a.radius};
            const V3 p10{std::cos(a0) * b.radius, b.height, std::sin(a0) * b.radius};
            const V3 p11{std::cos(a1) * b.radius, b.height, std::sin(a1) * b.radius};
            // Counter-clockwise seen from outside: lower ring first, as the cylinder does.
            // The band's normal, from whichever of its two triangles is not degenerate.
            V3 n = Cross(p10 - p00, p01 - p00);
            if (Length(n) < 1e-6f)
                n = Cross(p10 - p01, p11 - p01);
            n = Normalized(n);
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (V3 p : {p00, p10, p01, p11})
                mesh.vertices.push_back({p, n, 0, 0, {}});
            if (Length(p01 - p00) > 1e-6f)
                mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
            if (Length(p11 - p10) > 1e-6f)
                mesh.indices.insert(mesh.indices.end(), {base + 2, base + 1, base + 3});
        }
    }
    // The picture seen from above: left is -x, its top is the far side (-z).
    for (Vertex& v : mesh.vertices) {
        v.u = 0.5f + 0.5f * kNoteSettingRadius * v.position.x;
        v.v = 0.5f - 0.5f * kNoteSettingRadius * v.position.z;
    }
    return mesh;
}

void WriteNoteModel(const AssetContext& context) { WriteSceneMesh(context.dataDir / "Assets/Model/Levels/NoteModel.m3d", NoteGem()); }

const AssetGenerator kNoteModel("visual.models.note", &WriteNoteModel);
} // namespace
