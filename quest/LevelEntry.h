#pragma once
// One level of a level list: what the world map shows of it, its marker, and the files the
// level loader needs. Paths and texts are zero-terminated within their fields.
#include "quest/LevelInfo.h"
#include "quest/SongListFigures.h"
#include "scene/Vec3.h"

class CSceneObject;

struct LevelEntry {
    static constexpr int kNameSize = 30;  // title, performer and level name: 29 characters
    static constexpr int kPathSize = 140; // music and chart paths
    static constexpr int kScenePathSize = 70;

    char title[kNameSize] = {};
    char performer[kNameSize] = {};
    // "Tavern", "Forest" and "Volcano" choose the marker's size, the act and the battle.
    char levelName[kNameSize] = {};
    Vec3 position;                    // x and z from the list; y is 0
    int markerMeshIndex = -1;         // in the scene registry
    int markerTextureIndex = -1;      // in the texture manager
    CSceneObject* marker = nullptr;   // owned by the scene registry; null once unloaded
    char musicPath[kPathSize] = {};
    // The chart of the chosen difficulty; the level loader rewrites its last three characters.
    char chartPath[kPathSize] = {};
    char scenePath[kScenePathSize] = {};
    LevelInfo info;
    SongListFigures figures; // free play only: length, rating and best score for the list
};
