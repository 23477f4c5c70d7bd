#pragma once
// How each quest level is staged: its scene, its camera shots, its marker on the world map and
// where the three fighters stand. Positions are in the stage frame (y up, x right, -z away
// from the player; see ViewGeometry.h); facings are turns about the up axis in degrees, 0
// facing the player, positive turning towards +x.
#include "visual/Fighters.h"
#include "visual/Math3D.h"

#include <string>
#include <vector>

struct Placement {
    V3 position;
    float facing;
    float scale; // Wedge's and a scene-mesh enemy's; Mervin is drawn at half size by the game
};

struct LevelStaging {
    std::string name;       // the level name of the level lists: "Tavern", "Forest", "Volcano"
    std::string infoFile;   // "Scripts/level1info.info" ...
    std::string sceneFile;
    std::string shotsFile;
    std::string markerMesh;
    std::string markerTexture;
    Fighter enemy;
    Placement wedge, mervin, enemyPlacement;
};

const std::vector<LevelStaging>& QuestLevels();
const LevelStaging& StagingOf(const std::string& levelName); // throws for an unknown name

// A point of the stage frame where the fighters' middle is, for framing camera shots.
V3 PartyCentre(const LevelStaging& level);
V3 EnemyCentre(const LevelStaging& level);
