/*
 * Holds the staging table of the quest levels and answers questions from it. The table is built on
 * first use and kept for the rest of the run, so references handed out by QuestLevels and
 * StagingOf stay valid. File paths are derived from a level's name and number, while the enemy and
 * its placement are given per level.
 */
#include "visual/Staging.h"

#include <stdexcept>

const std::vector<LevelStaging>& QuestLevels()
{
    static const std::vector<LevelStaging> levels = [] {
        auto level = [](const char* name, int number, Fighter enemy, Placement foe) {
            // The number goes into the info file's name alone; the other paths use the level name.
            const std::string n = std::to_string(number);
            return LevelStaging{name,
                                "Scripts/level" + n + "info.info",
                                std::string("Assets/Model/Levels/") + name + ".scene",
                                std::string("Assets/Model/Levels/") + name + ".shots",
                                std::string("Assets/Model/Levels/Marker_") + name + ".m3d",
                                std::string("Assets/Images/Textures/KZ_Marker_") + name + ".tga",
                                enemy,
                                {{-1.9f, 0, -6.0f}, 55, 0.6f},
                                {{-3.2f, 0, -7.3f}, 45, 0.5f},
                                foe};
        };
        return std::vector<LevelStaging>{
            level("Tavern", 1, Fighter::Drunkard, {{2.5f, 0, -6.4f}, -55, 0.62f}),
            level("Forest", 2, Fighter::Phantom, {{2.6f, 0.9f, -6.8f}, -50, 0.62f}),
            level("Volcano", 3, Fighter::Dragon, {{3.0f, 0, -7.6f}, -60, 1.0f}),
        };
    }();
    return levels;
}

const LevelStaging& StagingOf(const std::string& levelName)
{
    // The match is exact, including upper and lower case.
    for (const LevelStaging& level : QuestLevels())
        if (level.name == levelName)
            return level;
    throw std::runtime_error("no staging for level " + levelName);
}

V3 PartyCentre(const LevelStaging& level)
{
    // Midway between the two, then raised: (-1.9, 0, -6.0) and (-3.2, 0, -7.3) give (-2.55, 0.65,
    // -6.65).
    return Lerp(level.wedge.position, level.mervin.position, 0.5f) + V3{0, 0.65f, 0};
}

V3 EnemyCentre(const LevelStaging& level)
{
    // The height is added to the placement's own, so the Phantom, placed at 0.9, is centred at
    // 1.55.
    return level.enemyPlacement.position + V3{0, level.enemy == Fighter::Dragon ? 1.1f : 0.65f, 0};
}
