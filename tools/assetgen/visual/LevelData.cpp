// The level staging data: the level information files, the camera shots of each level, and
// the two level lists (the quest's "Scripts/worldmap.txt" and free play's
// "Scripts/FreeMode.txt", every song of the song table).
#include "Generator.h"
#include "common/BinaryWriter.h"
#include "common/SongList.h"
#include "visual/MeshFiles.h"
#include "visual/Staging.h"
#include "visual/ViewGeometry.h"
#include "visual/WorldMapLayout.h"

#include <cstdio>
#include <stdexcept>

namespace {
// One line of numbers of a level information file.
std::string Numbers(std::initializer_list<float> values)
{
    std::string line;
    for (float value : values) {
        char text[32];
        std::snprintf(text, sizeof text, "%.5g", value);
        line += (line.empty() ? "" : " ") + std::string(text);
    }
    return line + "\n";
}

// The level information file: nine lines of numbers (3, 6, 3, 3, 3, 3, 3, 6, 3 of them),
// then the shots file and each fighter's files. Stage positions become board-frame ones; a
// fighter built upright (y up) stands up in the board frame when turned 90 degrees about x,
// and faces by its turn about y.
std::string LevelInfoText(const LevelStaging& level)
{
    const FighterFiles wedge = FilesOf(Fighter::Wedge), mervin = FilesOf(Fighter::Mervin), enemy = FilesOf(level.enemy);
    const Placement& w = level.wedge;
    const Placement& m = level.mervin;
    const Placement& e = level.enemyPlacement;
    const V3 wp = StageToBoard(w.position), mp = StageToBoard(m.position), ep = StageToBoard(e.position);
    std::string text;
    text += Numbers({0, 0, 0});
    text += Numbers({90, 0, 0, wp.x, wp.y, wp.z});
    text += Numbers({w.scale, w.scale, w.scale});
    text += Numbers({90, w.facing, 0});
    text += Numbers({mp.x, mp.y, mp.z});
    text += Numbers({0.5f, 0.5f, 0.5f});
    text += Numbers({90, m.facing, 0});
    text += Numbers({ep.x, ep.y, ep.z, e.scale, e.scale, e.scale});
    text += Numbers({90, e.facing, 0});
    for (const std::string* line : {&level.shotsFile, &wedge.mesh, &wedge.texture, &wedge.skeleton, &wedge.idle, &wedge.attack,
                                    &wedge.hurt, &wedge.death, &mervin.mesh, &mervin.texture, &mervin.skeleton, &mervin.idle,
                                    &mervin.attack, &mervin.hurt, &mervin.death, &enemy.mesh, &enemy.skeleton, &enemy.idle,
                                    &enemy.attack, &enemy.hurt, &enemy.death})
        text += *line + "\n";
    return text;
}

// A camera that looks from `eye` so that `target` shows at the screen height `screenY`
// (0 the top, 600 the bottom): the fighters must stay above the fretboard, which covers
// the lower middle of the screen. Points are in the camera's world (eye space of shot 0).
CameraShot LookAt(V3 eye, V3 target, float screenY)
{
    const V3 toTarget = target - eye;
    const float distance = Length(toTarget);
    const float below = (300.0f - screenY) / 300.0f * 0.41421356f * distance;
    const V3 direction = Normalized(toTarget - V3{0, below, 0});
    const V3 up = Normalized(V3{0, 1, 0} - direction * direction.y);
    return {eye, direction, up};
}

V3 EyeSpace(V3 stage) { return TransformPoint(BoardView(), StageToBoard(stage)); }

// Every shot keeps the party and the enemy in view (tests/content/CameraShotsContentTest.cpp
// projects the fighters through each). Shot 1, held by the healing and defence spells, looks
// from the party's side; shot 2, held by the damage and amplify spells, from the enemy's; the
// others look at the whole battle from either side and from above.
std::vector<CameraShot> ShotsOf(const LevelStaging& level)
{
    const V3 party = EyeSpace(PartyCentre(level)), enemy = EyeSpace(EnemyCentre(level));
    const V3 middle = Lerp(party, enemy, 0.5f);
    // The Dragon is framed from farther away, so that its head stays below the enemy bar.
    const bool dragon = level.enemy == Fighter::Dragon;
    return {
        LookAt({-2.0f, 1.3f, -3.0f}, middle, 180),
        dragon ? LookAt({1.6f, 1.0f, -1.5f}, middle, 185) : LookAt({2.0f, 1.0f, -2.5f}, middle, 165),
        LookAt({-2.4f, 0.7f, -1.5f}, middle, 175),
        LookAt({2.4f, 0.7f, -1.5f}, middle, 175),
        LookAt({0.0f, 1.6f, -1.0f}, middle, 185),
    };
}

std::string MarkerLine(const LevelStaging& level)
{
    for (const MapPlace& place : kMapPlaces)
        if (level.name == place.level) {
            const V3 at = MarkerPositionAt(MapPictureToScreen(place.u, place.v));
            return Numbers({at.x, at.z});
        }
    throw std::runtime_error("no place on the map for " + level.name);
}

// The twelve lines of one level of a level list.
std::string LevelEntry(const SongEntry& song)
{
    const LevelStaging& level = StagingOf(song.stage);
    std::string entry = song.title + "\n" + song.performer + "\n" + song.stage + "\n" + level.markerMesh + "\n" +
                        level.markerTexture + "\n" + song.musicPath + "\n" + level.sceneFile + "\n" + level.infoFile + "\n";
    for (const std::string& chart : song.chartPaths)
        entry += chart + "\n";
    return entry + MarkerLine(level);
}

void WriteLevelData(const AssetContext& context)
{
    for (const LevelStaging& level : QuestLevels()) {
        WriteTextFile(context.dataDir / level.infoFile, LevelInfoText(level));
        WriteCameraShots(context.dataDir / level.shotsFile, ShotsOf(level));
    }
    const std::vector<SongEntry> songs = ReadSongList(context.sourceDir);
    std::string quest = "3\n";
    for (const LevelStaging& level : QuestLevels()) {
        bool found = false;
        for (const SongEntry& song : songs)
            if (song.quest && song.stage == level.name && !found) {
                quest += LevelEntry(song);
                found = true;
            }
        if (!found)
            throw std::runtime_error("the song table has no quest song for " + level.name);
    }
    WriteTextFile(context.dataDir / "Scripts/worldmap.txt", quest);
    std::string freePlay = std::to_string(songs.size()) + "\n";
    for (const SongEntry& song : songs)
        freePlay += LevelEntry(song);
    WriteTextFile(context.dataDir / "Scripts/FreeMode.txt", freePlay);
}

const AssetGenerator kLevelData("visual.staging", &WriteLevelData);
} // namespace
