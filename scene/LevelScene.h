#pragma once
// The scenery of a level: any number of unskinned meshes, each with its own texture,
// registered with the scene registry and shown on its scene list, all at the placement the
// level's information gives.
//
// Level scene file: object count N (u32), then per object V and I (u32), an object matrix
// (64 bytes, not applied), a 256-byte zero-terminated texture path, V positions, V normals
// (12 bytes each), V texture coordinates (u, v floats) and I indices (u32).
#include "quest/LevelInfo.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

class CSceneMesh;
class CSceneObject;

class CLevelScene {
public:
    // Reads the file (a missing one gives no objects, without a message), registers each
    // mesh, creates its object on the scene list, textured from "Assets/Images/Textures/"
    // + the stored texture's file name, translated to scenePosition and rotated by
    // sceneRotation (degrees converted with 3.14 / 180). A damaged file gives the objects
    // that are whole; a texture path that does not fit the field leaves the object untextured.
    void Load(std::string_view path, const LevelInfo& levelInfo);

    // The file's meshes, their texture paths already rewritten; stops at the first damaged
    // record.
    static std::vector<std::unique_ptr<CSceneMesh>> ReadMeshes(std::span<const unsigned char> file);

    // Valid until the registry's next ClearScene.
    const std::vector<int>& MeshIndices() const { return meshIndices; }
    const std::vector<CSceneObject*>& Objects() const { return objects; }

private:
    std::vector<int> meshIndices;
    std::vector<CSceneObject*> objects;
};
