#pragma once
// Writers of the game's 3D files: the scene mesh (one skinned mesh, bone weights as
// index-weight pairs), the model (groups with a material each, weights as all indices then
// all weights), the level scene (unskinned meshes with a texture path each), skeletons and
// keyframe animations.
#include "visual/Math3D.h"
#include "visual/Mesh.h"

#include <filesystem>
#include <string>
#include <vector>

void WriteSceneMesh(const std::filesystem::path& path, const Mesh& mesh);

struct ModelPart {
    Mesh mesh;
    std::string texturePath; // only the part after the last '/' is used by the game
};
void WriteModel(const std::filesystem::path& path, const std::vector<ModelPart>& groups);

struct SceneryPiece {
    Mesh mesh;
    std::string texturePath;
};
void WriteLevelScene(const std::filesystem::path& path, const std::vector<SceneryPiece>& objects);

struct SkeletonFileBone {
    std::string name;
    M4 local;                 // relative to the parent, rigid
    std::vector<int> children;
};
void WriteSkeleton(const std::filesystem::path& path, const std::vector<SkeletonFileBone>& bones);

struct ClipKey {
    float start;
    std::vector<M4> locals; // one per bone
};
void WriteAnimation(const std::filesystem::path& path, float totalTime, const std::vector<ClipKey>& keys);

// The camera shots file: each shot is an eye, a unit viewing direction and a unit up vector.
struct CameraShot {
    V3 eye, direction, up;
};
void WriteCameraShots(const std::filesystem::path& path, const std::vector<CameraShot>& shots);
