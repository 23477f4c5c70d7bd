// Starting the selected level: the hand-over of its entry to the level loader.
#include "quest/WorldMap.h"

#include "game/Game.h"
#include "media/Font.h"

void CWorldMap::StartSelectedLevel()
{
    if (selectedLevel < 0 || selectedLevel >= static_cast<int>(levels.size()))
        return;
    LevelEntry& entry = levels[static_cast<size_t>(selectedLevel)];
    TheGame().LoadLevel(entry.musicPath, entry.chartPath, entry.scenePath, entry.info, entry.levelName);
    CFont::Instance().Create("Tahoma", 14, 0);
}
