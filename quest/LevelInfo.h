#pragma once
// The staging record of a level, read from its level information file: where the scene and
// the three fighters stand, the files each fighter is built from and the camera shots file.
// Passed by value from the world map to the level loader and on to the scene, battle and
// camera loaders. Paths are zero-terminated, at most 127 characters; angles are degrees.
#include <string_view>

struct LevelInfo {
    static constexpr int kPathSize = 128;

    char infoPath[kPathSize] = {};
    char shotsFile[kPathSize] = {};
    float scenePosition[3] = {};
    float sceneRotation[3] = {};
    float wedgePosition[3] = {};
    float wedgeScale[3] = {};
    float wedgeRotation[3] = {};
    float mervinPosition[3] = {};
    float unusedMervinNumbers[3] = {}; // read and kept; nothing uses them
    float mervinRotation[3] = {};      // X and Y are used
    float enemyPosition[3] = {};
    float enemyScale[3] = {};
    float enemyRotation[3] = {};
    char wedgeMesh[kPathSize] = {};
    char wedgeTexture[kPathSize] = {};
    char wedgeSkeleton[kPathSize] = {};
    char wedgeIdle[kPathSize] = {};
    char wedgeHurt[kPathSize] = {};
    char wedgeDeath[kPathSize] = {};
    char wedgeAttack[kPathSize] = {};
    char mervinModel[kPathSize] = {};
    char unusedMervinText[kPathSize] = {}; // read and kept; nothing uses it
    char mervinSkeleton[kPathSize] = {};
    char mervinIdle[kPathSize] = {};
    char mervinHurt[kPathSize] = {};
    char mervinDeath[kPathSize] = {};
    char mervinAttack[kPathSize] = {};
    char enemyModel[kPathSize] = {};
    char enemySkeleton[kPathSize] = {};
    char enemyIdle[kPathSize] = {};
    char enemyHurt[kPathSize] = {};
    char enemyDeath[kPathSize] = {};
    char enemyAttack[kPathSize] = {};
};

// Reads the file at path. A file that cannot be opened gives a record with only infoPath
// set. The file holds nine lines of 3, 6, 3, 3, 3, 3, 3, 6 and 3 white-space-separated
// numbers (atof), then 21 text lines; each fighter's animations come as idle, attack, hurt,
// death. Anything after the last number of a number line, a missing number or a text line
// longer than 127 characters stops the reading: every later field stays 0 or empty.
LevelInfo ReadLevelInfo(std::string_view path);

// The same for the file's contents already in memory.
LevelInfo ParseLevelInfo(std::string_view path, std::string_view text);
