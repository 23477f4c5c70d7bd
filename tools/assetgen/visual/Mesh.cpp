/*
 * Builds indexed triangle meshes from simple solids and reworks them step by step. The builders
 * add vertices through Add, which returns the index that Triangle and QuadFace then use. Their
 * vertices start with zero texture coordinates and no bone influences; Mapped, BoundTo and Bound
 * supply these later. The reworking functions take a mesh by value and return it, so calls can be
 * nested, the innermost acting first. Append joins finished pieces into one mesh without merging
 * vertices.
 */
#include "visual/Mesh.h"

#include <algorithm>

void Mesh::Append(const Mesh& other)
{
    // The count is taken before the insertion, as it is the offset for the appended indices: with
    // 24 vertices already here, index 0 of the other mesh becomes 24.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint32_t index : other.indices)
        indices.push_back(base + index);
}

namespace {
std::uint32_t Add(Mesh& mesh, V3 position, V3 normal)
{
    mesh.vertices.push_back({position, normal, 0, 0, {}});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void Triangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Two triangles over the corners a, b, c, d given counter-clockwise.
void QuadFace(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    Triangle(mesh, a, b, c);
    Triangle(mesh, a, c, d);
}
} // namespace

// Each face gets four vertices of its own, 24 in all, because a corner shared by three faces could
// hold only one normal and the edges would be shaded round.
Mesh Box(V3 size)
{
    Mesh mesh;
    const V3 h = size * 0.5f;
    const V3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const V3& n : normals) {
        // Face axes with s x t = n, so the corners below run counter-clockwise seen from outside.
        const V3 t = std::abs(n.y) > 0.5f ? V3{0, 0, 1} : V3{0, 1, 0};
        // For the front face n = (0, 0, 1) and t = (0, 1, 0), which gives s = (1, 0, 0), and s x t
        // is n again.
        const V3 s = Cross(t, n);
        auto scaled = [&](V3 a) { return V3{a.x * h.x, a.y * h.y, a.z * h.z}; };
        const V3 centre = scaled(n), su = scaled(s), sv = scaled(t);
        // The order in which the four Add calls run is not fixed by the language. The vertices may
        // be stored in any order, but each returned index still lands in its own corner.
        QuadFace(mesh, Add(mesh, centre - su - sv, n), Add(mesh, centre + su - sv, n), Add(mesh, centre + su + sv, n),
                 Add(mesh, centre - su + sv, n));
    }
    return mesh;
}

// The height must not be zero, as the slope divides by it. The side has one more column than
// segments: the last repeats the first in place, so that the seam can have different texture
// coordinates on its two sides.
Mesh Cylinder(float bottomRadius, float topRadius, float height, int segments, bool caps)
{
    Mesh mesh;
    // The upward tilt of the side normals. A cone of radius 0.2 narrowing to 0 over 0.5 gives 0.4;
    // equal radii give 0, and the normals stay level.
    const float slope = (bottomRadius - topRadius) / height;
    for (int i = 0; i <= segments; ++i) {
        const float a = 6.2831853f * i / segments;
        const float c = std::cos(a), s = std::sin(a);
        const V3 n = Normalized({c, slope, s});
        Add(mesh, {c * bottomRadius, 0, s * bottomRadius}, n);
        Add(mesh, {c * topRadius, height, s * topRadius}, n);
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices were added in pairs, so even numbers lie on the bottom ring and odd ones on the
        // top: segment 3 uses 6, 7, 8 and 9.
        const std::uint32_t b0 = 2 * i, t0 = 2 * i + 1, b1 = 2 * i + 2, t1 = 2 * i + 3;
        Triangle(mesh, b0, t0, b1);
        Triangle(mesh, b1, t0, t1);
    }
    if (caps) {
        for (int end = 0; end < 2; ++end) {
            const float y = end ? height : 0.0f;
            const float r = end ? topRadius : bottomRadius;
            // The pointed end of a cone has no area to close.
            if (r <= 0)
                continue;
            const V3 n{0, end ? 1.0f : -1.0f, 0};
            const std::uint32_t centre = Add(mesh, {0, y, 0}, n);
            const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
            for (int i = 0; i < segments; ++i) {
                const float a = 6.2831853f * i / segments;
                Add(mesh, {std::cos(a) * r, y, std::sin(a) * r}, n);
            }
            for (int i = 0; i < segments; ++i) {
                // The cap ring has no repeated vertex, so the last corner wraps: with 12 segments,
                // p = first + 11 joins q = first.
                const std::uint32_t p = first + i, q = first + (i + 1) % segments;
                // Growing angles turn from +x to +z, which is clockwise seen from above. The top
                // therefore takes its corners in reverse, and the bottom as they come.
                if (end)
                    Triangle(mesh, centre, q, p);
                else
                    Triangle(mesh, centre, p, q);
            }
        }
    }
    return mesh;
}

Mesh Sphere(float radius, int rings, int segments)
{
    Mesh mesh;
    // Row 0 is the pole at +y and the last row the one at -y. Both loops run to their limit
    // inclusively, so there are rings + 1 rows of segments + 1 vertices, the last column repeating
    // the first.
    for (int j = 0; j <= rings; ++j) {
        const float phi = 3.1415927f * j / rings;
        for (int i = 0; i <= segments; ++i) {
            const float a = 6.2831853f * i / segments;
            const V3 n{std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a)};
            Add(mesh, n * radius, n);
        }
    }
    const int row = segments + 1;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t up0 = j * row + i, up1 = up0 + 1, low0 = up0 + row, low1 = low0 + 1;
            if (j > 0)
                Triangle(mesh, low0, up0, low1);
            if (j < rings - 1)
                Triangle(mesh, low1, up0, up1);
        }
    return mesh;
}

Mesh Quad(float width, float height)
{
    Mesh mesh;
    const V3 n{0, 0, 1};
    const float w = width * 0.5f, h = height * 0.5f;
    QuadFace(mesh, Add(mesh, {-w, -h, 0}, n), Add(mesh, {w, -h, 0}, n), Add(mesh, {w, h, 0}, n), Add(mesh, {-w, h, 0}, n));
    return mesh;
}

// Both cell counts must be above zero. The height function is also asked up to 0.05 outside the
// sheet, for the normals along its border.
Mesh Terrain(float x0, float z0, float x1, float z1, int cellsX, int cellsZ, const std::function<float(float, float)>& height)
{
    Mesh mesh;
    const float dx = (x1 - x0) / cellsX, dz = (z1 - z0) / cellsZ;
    for (int j = 0; j <= cellsZ; ++j)
        for (int i = 0; i <= cellsX; ++i) {
            const float x = x0 + i * dx, z = z0 + j * dz;
            const float e = 0.05f;
            // The normal comes from the height function and not from the triangles, so sheets that
            // share the function and an edge also match in shading there. For a height equal to x
            // it is (-0.1, 0.1, 0) before normalizing, leaning back against the climb.
            const V3 n = Normalized({height(x - e, z) - height(x + e, z), 2 * e, height(x, z - e) - height(x, z + e)});
            Add(mesh, {x, height(x, z), z}, n);
        }
    const int row = cellsX + 1;
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i) {
            const std::uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            // Counter-clockwise seen from above (+y): the z axis points towards the viewer.
            Triangle(mesh, a, c, b);
            Triangle(mesh, b, c, d);
        }
    return mesh;
}

Mesh Extrusion(const std::vector<V3>& outline, float depth)
{
    Mesh mesh;
    const size_t n = outline.size();
    // Faces at z = depth (facing +z) and z = 0 (facing -z) as fans; the outline is convex
    // or star-shaped about its first point.
    for (int end = 0; end < 2; ++end) {
        const V3 normal{0, 0, end ? 1.0f : -1.0f};
        const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const V3& p : outline)
            Add(mesh, {p.x, p.y, end ? depth : 0.0f}, normal);
        // Written as i + 1 < n because n is unsigned: n - 1 would wrap round for an empty outline.
        for (size_t i = 1; i + 1 < n; ++i) {
            if (end)
                Triangle(mesh, first, first + static_cast<std::uint32_t>(i), first + static_cast<std::uint32_t>(i + 1));
            else
                Triangle(mesh, first, first + static_cast<std::uint32_t>(i + 1), first + static_cast<std::uint32_t>(i));
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const V3 a = outline[i], b = outline[(i + 1) % n];
        // The edge turned a quarter clockwise, which points outward only for a counter-clockwise
        // outline: the edge from (0, 0) to (1, 0) gives (0, -1). Neighbouring points must differ,
        // or the edge has no direction.
        const V3 normal = Normalized({b.y - a.y, a.x - b.x, 0});
        QuadFace(mesh, Add(mesh, {a.x, a.y, 0}, normal), Add(mesh, {b.x, b.y, 0}, normal), Add(mesh, {b.x, b.y, depth}, normal),
                 Add(mesh, {a.x, a.y, depth}, normal));
    }
    return mesh;
}

Mesh Placed(Mesh mesh, const M4& transform)
{
    // Normals go through the inverse transpose of the 3 x 3 part.
    const float a = transform.At(0, 0), b = transform.At(0, 1), c = transform.At(0, 2);
    const float d = transform.At(1, 0), e = transform.At(1, 1), f = transform.At(1, 2);
    const float g = transform.At(2, 0), h = transform.At(2, 1), i = transform.At(2, 2);
    // Negative when the transform mirrors, as a scale of -1 along one axis does.
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // Cofactor matrix = inverse transpose times the determinant; the scale does not matter.
    M4 cofactor;
    // Scaling by (1, 1, 0.6) gives the factors (0.6, 0.6, 1): normals lean towards the flattened
    // axis, as they should. Nothing is divided by the determinant.
    cofactor.At(0, 0) = e * i - f * h; cofactor.At(0, 1) = f * g - d * i; cofactor.At(0, 2) = d * h - e * g;
    cofactor.At(1, 0) = c * h - b * i; cofactor.At(1, 1) = a * i - c * g; cofactor.At(1, 2) = b * g - a * h;
    cofactor.At(2, 0) = b * f - c * e; cofactor.At(2, 1) = c * d - a * f; cofactor.At(2, 2) = a * e - b * d;
    for (Vertex& vertex : mesh.vertices) {
        vertex.position = TransformPoint(transform, vertex.position);
        // The cofactors carry the determinant's sign, so under mirroring they would turn the
        // normals inward; the factor -1 undoes that.
        vertex.normal = Normalized(TransformDirection(cofactor, vertex.normal) * (det < 0 ? -1.0f : 1.0f));
    }
    // Mirroring also reverses the winding, so two corners of each triangle change places to keep
    // it in step with the normals.
    if (det < 0)
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
            std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    return mesh;
}

Mesh Mapped(Mesh mesh, const std::function<void(Vertex&)>& map)
{
    for (Vertex& vertex : mesh.vertices)
        map(vertex);
    return mesh;
}

// Replaces any influences the vertices had before.
Mesh BoundTo(Mesh mesh, int bone)
{
    for (Vertex& vertex : mesh.vertices)
        vertex.influences = {{bone, 1.0f}};
    return mesh;
}

// The weights are asked for the positions as they are now, so a piece must be placed before it is
// bound.
Mesh Bound(Mesh mesh, const std::function<std::vector<Influence>(V3 position)>& weights)
{
    for (Vertex& vertex : mesh.vertices)
        vertex.influences = weights(vertex.position);
    return mesh;
}

// Normals and winding turn together; changing one alone would break the rule that triangles run
// counter-clockwise seen from the side their normals face.
Mesh Flipped(Mesh mesh)
{
    for (Vertex& vertex : mesh.vertices)
        vertex.normal = -vertex.normal;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    return mesh;
}
