#pragma once
// The files of a whole battle written byte by byte into the current folder: one-bone
// skeletons, four clips per fighter whose key k moves the bone to a known offset, Wedge's
// scene mesh, Mervin's model and an enemy that is a scene mesh or a model. Used by the battle
// tests and the battle benchmark (header only, so the benchmark needs no test sources).
#include "../scene/SceneFixtures.h"
#include "battle/BattleTypes.h"
#include "platform/FileSystem.h"
#include "quest/LevelInfo.h"

#include <cstring>
#include <string>

namespace battletest {

using namespace scenetest;

inline constexpr float kKeySeconds = 0.1f;

// Where key k of a clip puts the fighter's bone: idle walks up y, the others along x from
// 10 (attack), 20 (hurt) and 30 (death).
inline Vec3 KeyOffset(BattleAction action, int key)
{
    switch (action) {
    case BattleAction::Idle: return {0.0f, static_cast<float>(key), 0.0f};
    case BattleAction::Attack: return {10.0f + key, 0.0f, 0.0f};
    case BattleAction::Hurt: return {20.0f + key, 0.0f, 0.0f};
    case BattleAction::Death: return {30.0f + key, 0.0f, 0.0f};
    }
    return {};
}

inline ByteWriter OneBoneSkeleton()
{
    ByteWriter file;
    file.U32(1).Text("root", 128).Matrix(Matrix4()).U32(0);
    return file;
}

inline ByteWriter AnimationFile(BattleAction action, int keys)
{
    ByteWriter file;
    file.F32(keys * kKeySeconds).U32(static_cast<uint32_t>(keys));
    for (int k = 0; k < keys; ++k) {
        const Vec3 at = KeyOffset(action, k);
        file.F32(k * kKeySeconds).U32(1).Matrix(Translation(at.x, at.y, at.z));
    }
    return file;
}

// A grid of side x side vertices in the plane z = 0 (side at least 2), each vertex on bone 0
// through influences that add up to weight 1.
inline Geometry Grid(int side)
{
    Geometry grid;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            grid.positions.push_back({x * 0.1f, y * 0.1f, 0.0f});
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const uint32_t v = static_cast<uint32_t>(y * side + x), s = static_cast<uint32_t>(side);
            grid.indices.insert(grid.indices.end(), {v, v + 1, v + s + 1, v, v + s + 1, v + s});
        }
    return grid;
}

inline std::vector<Influence> SplitOnBone0(size_t vertices, int influencesPerVertex)
{
    Influence split;
    for (int i = 0; i < influencesPerVertex; ++i)
        split.push_back({0u, 1.0f / influencesPerVertex});
    return std::vector<Influence>(vertices, split);
}

inline constexpr const char* kPhantomPath = "Assets/Model/Characters/KZ_Phantom.m3d";
inline constexpr const char* kDrunkardPath = "Assets/Model/Characters/KZ_Drunkard.m3d";
inline constexpr const char* kDragonPath = "Assets/Model/Characters/KZ_Dragon.m3d";

struct BattleFiles {
    const char* enemyModel = kPhantomPath; // a scene mesh for the two fixed paths, else a model
    int gridSide = 2;                      // vertices per fighter: gridSide squared
    int influencesPerVertex = 1;
    int keysPerClip = 3;
    float enemyPosition[3] = {5.0f, 0.0f, 2.0f};
};

inline void CopyPath(char (&field)[LevelInfo::kPathSize], const std::string& path)
{
    std::strncpy(field, path.c_str(), LevelInfo::kPathSize - 1);
}

// Writes the battle's files under the current folder; the record names them.
inline LevelInfo WriteBattle(const BattleFiles& files = {})
{
    const Geometry grid = Grid(files.gridSide);
    const std::vector<Influence> influences = SplitOnBone0(grid.positions.size(), files.influencesPerVertex);
    const std::string enemyModel = files.enemyModel;
    const bool enemyIsMesh = enemyModel == kPhantomPath || enemyModel == kDrunkardPath;

    LevelInfo info;
    CopyPath(info.wedgeMesh, "Assets/Model/Characters/Wedge.m3d");
    CopyPath(info.mervinModel, "Assets/Model/Characters/Mervin.m3d");
    CopyPath(info.enemyModel, enemyModel);
    const ByteWriter mesh = SceneMeshFile(grid, influences);
    const ByteWriter model = ModelFile({ModelGroupSpec{grid, "Fighter.tga", influences}});
    WriteFile(info.wedgeMesh, mesh.Bytes());
    WriteFile(info.mervinModel, model.Bytes());
    WriteFile(platform::NativePath(enemyModel), enemyIsMesh ? mesh.Bytes() : model.Bytes());
    std::memcpy(info.enemyPosition, files.enemyPosition, sizeof info.enemyPosition);
    for (float* scale : {info.wedgeScale, info.enemyScale})
        scale[0] = scale[1] = scale[2] = 1.0f;

    struct Rig {
        const char* name;
        char* skeleton;
        char* clips[kBattleActions]; // Attack, Hurt, Death, Idle
    };
    const Rig rigs[] = {
        {"Wedge", info.wedgeSkeleton, {info.wedgeAttack, info.wedgeHurt, info.wedgeDeath, info.wedgeIdle}},
        {"Mervin", info.mervinSkeleton, {info.mervinAttack, info.mervinHurt, info.mervinDeath, info.mervinIdle}},
        {"Enemy", info.enemySkeleton, {info.enemyAttack, info.enemyHurt, info.enemyDeath, info.enemyIdle}},
    };
    const char* actionNames[kBattleActions] = {"attack", "hurt", "death", "idle"};
    for (const Rig& rig : rigs) {
        const std::string folder = std::string("Assets/Animation/") + rig.name + "/";
        std::strcpy(rig.skeleton, (folder + "skeleton.skl").c_str());
        WriteFile(rig.skeleton, OneBoneSkeleton().Bytes());
        for (int a = 0; a < kBattleActions; ++a) {
            std::strcpy(rig.clips[a], (folder + actionNames[a] + ".anm").c_str());
            WriteFile(rig.clips[a], AnimationFile(static_cast<BattleAction>(a), files.keysPerClip).Bytes());
        }
    }
    return info;
}

} // namespace battletest
