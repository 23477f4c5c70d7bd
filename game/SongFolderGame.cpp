// Playing a song folder: loading it before the level, its notes and music in the level load,
// and the battle's lives scaled to its length.
#include "game/Game.h"

#include "platform/MessageBox.h"
#include "quest/WorldMap.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SongChart.h"
#include "ui/MenuPages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The lives of a level's battle are made for the length of its own song; a song folder's
// battle keeps their balance by scaling both sides' lives with its length, within bounds that
// keep a very short or very long song a fight.
constexpr double kMinLifeScale = 0.2;
constexpr double kMaxLifeScale = 8.0;

// Seconds from the start of the music to the end of the last note of a chart of the game's own.
double OwnChartLength(const char* chartBasePath)
{
    std::vector<ChartNote> notes;
    if (!ReadSongChart(SongFileName(chartBasePath, "kzb"), notes))
        return 0.0;
    double last = 0.0;
    for (const ChartNote& note : notes)
        last = std::max(last, double(note.timeMs) * 0.001 + std::max(0.0, double(note.lengthCs) * 0.01));
    return last;
}

int32_t Scaled(int32_t life, double scale) { return std::max<int32_t>(1, int32_t(std::lround(life * scale))); }

} // namespace

bool CGame::PlaySongFolder(const std::string& folder, const std::string& difficultyName)
{
    std::string message;
    const std::optional<songs::Difficulty> difficulty = DifficultyNamed(difficultyName);
    std::optional<SongFolderPlay> play;
    if (!difficulty)
        message = "unknown difficulty: " + difficultyName;
    else
        play = PrepareSongFolder(folder, *difficulty, message);
    if (!play) {
        std::fprintf(stderr, "bardwyn: cannot play %s: %s\n", folder.c_str(), message.c_str());
        platform::ShowMessageBox(message, "Cannot play this song", platform::MessageIcon::Warning);
        return false;
    }

    CWorldMap& worldMap = CWorldMap::Instance();
    worldMap.SetFreePlay(true);
    worldMap.Enter();
    const std::vector<LevelEntry>& levels = worldMap.Levels();
    int index = 0;
    for (size_t i = 0; i < levels.size(); ++i)
        if (play->levelName == levels[i].levelName)
            index = static_cast<int>(i);
    worldMap.selectedLevel = index;
    worldMap.UnloadMarkers();
    songFolder = std::move(play);
    g_currentPage = 15;
    ActOnMenuHandBack(0.0f);
    return true;
}

void CGame::LoadSongFolderSong()
{
    noteTrack.LoadImportedSong(songFolder->notes, songFolder->musicPath.c_str());
    CPlayerStats::Instance().SetNoteCount(static_cast<float>(noteTrack.TotalNotes()));
}

void CGame::ScaleBattleToSongFolder(const char* levelChartBasePath)
{
    const double ownLength = OwnChartLength(levelChartBasePath);
    if (ownLength <= 0.0 || songFolder->lengthSeconds <= 0.0)
        return;
    const double scale = std::clamp(songFolder->lengthSeconds / ownLength, kMinLifeScale, kMaxLifeScale);
    CPlayerStats& stats = CPlayerStats::Instance();
    stats.partyLife = Scaled(stats.partyLife, scale);
    stats.SetPartyMaxLife(stats.partyLife);
    stats.SetEnemyLife(Scaled(stats.enemyLife, scale));
    stats.SetEnemyMaxLife(stats.enemyLife);
}
