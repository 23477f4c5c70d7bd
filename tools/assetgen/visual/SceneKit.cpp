/*
 * Places flat pieces of scenery and derives their texture coordinates from the finished vertex
 * positions, so a picture fits its rectangle however the mesh was divided or turned. The
 * rectangles need a non-zero extent on both axes, since the mappings divide by it.
 */
#include "visual/SceneKit.h"

#include "Generator.h"

void Scenery::Write(const AssetContext& context, const std::string& path) const { WriteLevelScene(context.dataDir / path, pieces_); }

Mesh MapGround(Mesh mesh, float x0, float z0, float x1, float z1)
{
    return Mapped(std::move(mesh), [=](Vertex& v) {
        v.u = (v.position.x - x0) / (x1 - x0);
        v.v = (z1 - v.position.z) / (z1 - z0);
    });
}

Mesh Wall(float x0, float y0, float x1, float y1, float z)
{
    Mesh wall = Placed(Quad(x1 - x0, y1 - y0), Translation({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, z}));
    return Mapped(std::move(wall), [=](Vertex& v) {
        v.u = (v.position.x - x0) / (x1 - x0);
        v.v = (v.position.y - y0) / (y1 - y0);
    });
}

Mesh SideWall(float x, float z0, float z1, float y0, float y1, bool facingRight)
{
    const float turn = facingRight ? 1.5707964f : -1.5707964f;
    // The quad is built with its width along x; the quarter turn lays that width along z.
    Mesh wall = Placed(Quad(z1 - z0, y1 - y0), Translation({x, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}) * RotationY(turn));
    return Mapped(std::move(wall), [=](Vertex& v) {
        v.u = (v.position.z - z0) / (z1 - z0);
        v.v = (v.position.y - y0) / (y1 - y0);
    });
}

Mesh Crossed(V3 at, float width, float height, float turn)
{
    Mesh bush;
    for (int i = 0; i < 2; ++i) {
        // Raised by half its height so that the base, not the middle, stands at the given point.
        Mesh quad = Placed(Quad(width, height), Translation(at + V3{0, height * 0.5f, 0}) * RotationY(turn + i * 1.5707964f));
        for (Vertex& v : quad.vertices) {
            const V3 local = v.position - at;
            // The quad's own x direction after the turn; projecting on it gives -width/2 to
            // width/2, hence u from 0 to 1.
            const V3 side{std::cos(turn + i * 1.5707964f), 0, -std::sin(turn + i * 1.5707964f)};
            v.u = 0.5f + Dot(local, side) / width;
            v.v = local.y / height;
        }
        bush.Append(quad);
        bush.Append(Flipped(quad));
    }
    return bush;
}
