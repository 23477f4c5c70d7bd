// The world map's level markers: small models of the three places (the tavern, a copse of the
// Elderwood, the volcano) standing on a round of ground. The map draws a "Forest" marker at a
// quarter of the others' scale, so that one is built four times as large.
#include "Generator.h"
#include "visual/Atlas.h"
#include "visual/MeshFiles.h"
#include "visual/Staging.h"
#include "visual/Style.h"

namespace {
// Stacks two discs so that the models can be placed from y = 0 upward. The earth runs from -0.12 *
// radius up to 0. The grass starts 0.001 lower than the earth's top, so the two faces do not
// coincide, and ends at 0.017 for a radius of 0.9.
Mesh Ground(const Atlas& atlas, int grass, int earth, float radius)
{
    Mesh mesh = atlas.Shaded(Placed(Cylinder(radius, radius * 0.95f, radius * 0.12f, 16), Translation({0, -radius * 0.12f, 0})), earth);
    mesh.Append(atlas.Shaded(Placed(Cylinder(radius * 0.95f, radius * 0.9f, radius * 0.02f, 16), Translation({0, -0.001f, 0})), grass));
    return mesh;
}

// The base lies at y = 0 and the ridge at size.y, so a caller's y translation is the height of the
// eaves.
Mesh Prism(V3 size)
{
    // A roof: a triangle extruded along z, centred.
    return Placed(Extrusion({{-size.x * 0.5f, 0, 0}, {size.x * 0.5f, 0, 0}, {0, size.y, 0}}, size.z), Translation({0, 0, -size.z * 0.5f}));
}

Mesh Tavern(const Atlas& atlas, int cells[])
{
    // The order must match the material list that WriteMarkers passes for this model, because
    // cells[i] belongs to materials[i].
    enum { Grass, Earth, Wall, Roof, Stone, Door, Sign };
    Mesh mesh = Ground(atlas, cells[Grass], cells[Earth], 0.9f);
    // The walls are 0.55 high and centred at 0.275, so they stand on y = 0 and end where the roof
    // begins.
    mesh.Append(atlas.Shaded(Placed(Box({0.9f, 0.55f, 0.6f}), Translation({0, 0.275f, 0})), cells[Wall]));
    mesh.Append(atlas.Shaded(Placed(Prism({1.05f, 0.42f, 0.72f}), Translation({0, 0.55f, 0})), cells[Roof]));
    // The chimney spans y = 0.6 to 1.0. Its foot is hidden in the roof and its top clears the
    // ridge, which is at 0.55 + 0.42 = 0.97.
    mesh.Append(atlas.Shaded(Placed(Box({0.14f, 0.4f, 0.14f}), Translation({0.28f, 0.8f, -0.1f})), cells[Stone]));
    // The front wall is at z = 0.3. The door spans 0.295 to 0.315, so it is sunk slightly into the
    // wall and its front face does not coincide with the wall's.
    mesh.Append(atlas.Shaded(Placed(Box({0.18f, 0.3f, 0.02f}), Translation({0, 0.15f, 0.305f})), cells[Door]));
    mesh.Append(atlas.Shaded(Placed(Box({0.2f, 0.14f, 0.03f}), Translation({0.32f, 0.42f, 0.34f})), cells[Sign]));
    // The two windows share the sign's material and the door's depth.
    for (float x : {-0.3f, 0.3f})
        mesh.Append(atlas.Shaded(Placed(Box({0.12f, 0.12f, 0.02f}), Translation({x, 0.33f, 0.305f})), cells[Sign]));
    return mesh;
}

Mesh Copse(const Atlas& atlas, int cells[])
{
    enum { Grass, Earth, Bark, Needles };
    const float k = 4.0f; // shown at a quarter of the others' scale
    Mesh mesh = Ground(atlas, cells[Grass], cells[Earth], 0.9f * k);
    // Positions and heights are in the other markers' scale. Everything taken from them must be
    // multiplied by k, or it will shrink to a quarter on the map.
    const V3 trees[] = {{0, 0, -0.15f}, {-0.42f, 0, 0.2f}, {0.4f, 0, 0.25f}};
    const float heights[] = {1.5f, 1.1f, 1.2f};
    for (int t = 0; t < 3; ++t) {
        const V3 at = trees[t] * k;
        const float h = heights[t] * k;
        mesh.Append(atlas.Shaded(Placed(Cylinder(0.06f * k, 0.04f * k, h * 0.3f, 6), Translation(at)), cells[Bark]));
        // Three cones overlap up the trunk, starting at 0.22, 0.44 and 0.66 of h. Each is 0.42 * h
        // tall, so the last tip reaches 1.08 * h. The trunk ends at 0.3 * h, inside the lowest
        // cone.
        for (int layer = 0; layer < 3; ++layer) {
            const float y = h * (0.22f + 0.22f * layer), r = (0.42f - 0.1f * layer) * k;
            mesh.Append(atlas.Shaded(Placed(Cylinder(r, 0.0f, h * 0.42f, 10), Translation(at + V3{0, y, 0})), cells[Needles]));
        }
    }
    return mesh;
}

Mesh Volcano(const Atlas& atlas, int cells[])
{
    enum { Grass, Earth, Rock, Lava, Smoke };
    // The ground's upper disc gets the rock cell here instead of grass.
    Mesh mesh = Ground(atlas, cells[Rock], cells[Earth], 0.9f);
    mesh.Append(atlas.Shaded(Placed(Cylinder(0.8f, 0.22f, 0.9f, 12, false), M4{}), cells[Rock]));
    // The lava pool spans y = 0.87 to 0.89, just under the crater's rim at 0.9, and its radius of
    // 0.2 fits inside the rim's 0.22.
    mesh.Append(atlas.Shaded(Placed(Cylinder(0.2f, 0.2f, 0.02f, 12), Translation({0, 0.87f, 0})), cells[Lava]));
    for (int i = 0; i < 3; ++i) { // lava running down the cone
        // The angles are 0.6, 1.5 and 2.4 radians. Their sines are positive, so the streams are
        // all on the +z side, the side of the tavern's door.
        const float a = 0.6f + i * 0.9f;
        const V3 top{std::cos(a) * 0.2f, 0.88f, std::sin(a) * 0.2f}, foot{std::cos(a) * 0.7f, 0.15f, std::sin(a) * 0.7f};
        mesh.Append(atlas.Shaded(Placed(Box({0.07f, Length(top - foot), 0.03f}), Translation(Lerp(top, foot, 0.5f)) *
                                                                                 RotationY(-a + 1.5708f) * RotationX(0.72f)),
                                 cells[Lava]));
    }
    // The puffs grow from radius 0.13 to 0.23 while rising and drifting, and neighbours overlap so
    // that they read as one plume.
    for (int i = 0; i < 3; ++i)
        mesh.Append(atlas.Shaded(Placed(Sphere(0.13f + 0.05f * i, 4, 8), Translation({0.05f * i, 1.05f + 0.22f * i, -0.05f * i})), cells[Smoke]));
    return mesh;
}

// Registers the materials, then paints the texture and builds the mesh from the same atlas. Both
// must come from one atlas and one set of cells, or the model would pick up the wrong parts of the
// texture.
void WriteMarker(const AssetContext& context, const std::string& level, const std::vector<Material>& materials,
                 Mesh (*build)(const Atlas&, int[]), std::uint32_t seed)
{
    Atlas atlas;
    // There is room for eight materials and no check below, so a longer list would write past the
    // end. The tavern, the largest, uses seven.
    int cells[8] = {};
    for (size_t i = 0; i < materials.size(); ++i)
        cells[i] = atlas.Add(materials[i]);
    const LevelStaging& staging = StagingOf(level);
    style::SaveTarga(context, staging.markerTexture, atlas.Paint(128, seed), 128, 128, 24);
    WriteSceneMesh(context.dataDir / staging.markerMesh, build(atlas, cells));
}

void WriteMarkers(const AssetContext& context)
{
    const Material grass{Rgb(90, 150, 60), Grain::Fur}, earth{Rgb(110, 76, 44), Grain::Stone};
    WriteMarker(context, "Tavern",
                {grass, earth, {Rgb(232, 214, 176), Grain::Cloth}, {Rgb(170, 60, 36), Grain::Bands}, {Rgb(140, 130, 120), Grain::Stone},
                 {Rgb(100, 60, 30), Grain::Wood}, {Rgb(240, 190, 70), Grain::Metal, 0.6f}},
                Tavern, 9601);
    WriteMarker(context, "Forest", {grass, earth, {Rgb(100, 66, 36), Grain::Wood}, {Rgb(50, 120, 56), Grain::Fur}}, Copse, 9602);
    // Grass stays first in the list to keep the later entries in step with the enum in Volcano,
    // whose earth is darker than the shared one.
    WriteMarker(context, "Volcano",
                {grass, {Rgb(60, 40, 34), Grain::Stone}, {Rgb(96, 70, 60), Grain::Stone}, {Rgb(255, 120, 30), Grain::Glow},
                 {Rgb(90, 84, 82), Grain::Cloth}},
                Volcano, 9603);
}

const AssetGenerator kMarkers("visual.models.markers", &WriteMarkers);
} // namespace
