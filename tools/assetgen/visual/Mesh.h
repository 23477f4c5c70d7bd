#pragma once
// Triangle meshes built from simple solids. Every solid is made at the origin, then placed
// with a matrix, given texture coordinates and bound to bones; meshes are appended into one.
// Triangles wind counter-clockwise seen from the side their normals face.
#include "visual/Math3D.h"

#include <cstdint>
#include <functional>
#include <vector>

struct Influence {
    int bone;
    float weight;
};

struct Vertex {
    V3 position;
    V3 normal;
    float u = 0, v = 0;
    std::vector<Influence> influences;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    void Append(const Mesh& other);
};

// Solids. Cylinders and cones run along +y from y = 0 to `height`.
Mesh Box(V3 size);                       // centred on the origin
Mesh Cylinder(float bottomRadius, float topRadius, float height, int segments, bool caps = true);
Mesh Sphere(float radius, int rings, int segments);
Mesh Quad(float width, float height);    // in the x-y plane, facing +z, centred
// A ground sheet over x0..x1, z0..z1 (facing +y) with the height y = f(x, z).
Mesh Terrain(float x0, float z0, float x1, float z1, int cellsX, int cellsZ, const std::function<float(float, float)>& height);
// A polygon in the x-y plane (counter-clockwise seen from +z) extruded from z = 0 to depth.
Mesh Extrusion(const std::vector<V3>& outline, float depth);

// Transforms positions and normals (and keeps the winding outward under mirroring).
Mesh Placed(Mesh mesh, const M4& transform);
// Texture coordinates from each vertex.
Mesh Mapped(Mesh mesh, const std::function<void(Vertex&)>& map);
// Every vertex weighted fully to one bone.
Mesh BoundTo(Mesh mesh, int bone);
// Weights from each vertex's bind position.
Mesh Bound(Mesh mesh, const std::function<std::vector<Influence>(V3 position)>& weights);
// The mesh's triangles turned to face the other way.
Mesh Flipped(Mesh mesh);
