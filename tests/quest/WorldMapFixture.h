#pragma once
// A world map on a real GL context with the real input wrapper, in a scratch working folder
// that holds the level lists, markers and pictures a test writes.
#include "quest/WorldMap.h"
#include "ui/MenuTestSupport.h"

#include <string>
#include <vector>

struct ListedLevel {
    std::string title;
    std::string levelName;
    float x = 0.0f, z = 0.0f;
    std::string scenePath = "Assets/Model/Levels/Scene.m3d";
};

class WorldMapTest : public MenuTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A level list: countLine first, then twelve lines per level.
    void WriteLevelList(const std::string& path, const std::string& countLine, const std::vector<ListedLevel>& levels) const;
    void WriteQuestList(const std::vector<ListedLevel>& levels) const { WriteLevelList("Scripts/worldmap.txt", "3", levels); }

    // One world map frame; a key tapped in a frame of 0.01 s and released in a frame of no time.
    void MapFrame(float dt = 0.01f) { map.Update(dt); }
    void MapTap(int scancode);

    // The uniform scale of the level's marker.
    static float MarkerScale(const LevelEntry& entry);

    CWorldMap& map = CWorldMap::Instance();
    std::vector<std::string> messages; // "text|caption" of the message boxes shown
};
