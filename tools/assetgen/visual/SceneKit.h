#pragma once
// Building blocks of the level scenes. A scene is a list of unskinned meshes, each with its
// own texture; they all stand at the level's placement (turned 90 degrees about x, so they
// are built in the stage frame: y up, -z away from the player). Large surfaces get pictures
// of their own, painted with their lighting; small props share a shaded material atlas.
#include "common/Image.h"
#include "common/Paint.h"
#include "visual/Atlas.h"
#include "visual/MeshFiles.h"

#include <string>
#include <vector>

struct AssetContext;

class Scenery {
public:
    void Add(Mesh mesh, const std::string& textureName) { pieces_.push_back({std::move(mesh), "Assets/Images/Textures/" + textureName}); }
    void Write(const AssetContext& context, const std::string& path) const;

private:
    std::vector<SceneryPiece> pieces_;
};

// A picture laid flat over a rectangle: u runs with x from x0 to x1, v with z from z1 (near,
// v = 0) to z0 (far, v = 1), so the picture's top is the far side.
Mesh MapGround(Mesh mesh, float x0, float z0, float x1, float z1);
// A wall in the x-y plane at depth z facing +z, its picture spanning x0..x1 and y0..y1.
Mesh Wall(float x0, float y0, float x1, float y1, float z);
// A wall at x facing the middle (towards +x when `facingRight`), over z0..z1 and y0..y1;
// u runs from the far end to the near end.
Mesh SideWall(float x, float z0, float z1, float y0, float y1, bool facingRight);
// Two crossed upright quads (a bush or a tuft of leaves), centred at `at`, each width x height.
Mesh Crossed(V3 at, float width, float height, float turn);
