// Playing a song folder: loading it before the level, its notes and music in the level load,
// and the battle's lives scaled to its length.
#include "game/Game.h"

#include "platform/MessageBox.h"
#include "quest/LoadingPage.h"
#include "quest/WorldMap.h"
#include "rhythm/PlayerStats.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"

#include <cstdio>

namespace {

// Seconds of the level's own song, from its chart; 0 when it cannot be read.
double OwnChartLength(const char* chartBasePath)
{
    std::vector<ChartNote> notes;
    ReadSongChart(SongFileName(chartBasePath, "kzb"), notes);
    // An empty note list gives 0, which BattleLifeScale answers with 1, so the battle then keeps
    // its own lives.
    return OwnChartSeconds(notes);
}

} // namespace

std::optional<SongFolderPlay> CGame::PrepareSongFolderOrSay(const std::string& folder, const std::string& difficultyName)
{
    std::string message;
    const std::optional<songs::Difficulty> difficulty = DifficultyNamed(difficultyName);
    std::optional<SongFolderPlay> play;
    if (!difficulty)
        message = "unknown difficulty: " + difficultyName;
    else
        play = PrepareSongFolder(folder, *difficulty, message);
    // Both ways to fail end here with their reason in message: a difficulty word that is not
    // known, or a folder that PrepareSongFolder turned down.
    if (!play) {
        std::fprintf(stderr, "bardwyn: cannot play %s: %s\n", folder.c_str(), message.c_str());
        platform::ShowMessageBox(message, "Cannot play this song", platform::MessageIcon::Warning);
    }
    return play;
}

bool CGame::PlaySongFolder(const std::string& folder, const std::string& difficultyName, bool throughLoadingPage)
{
    std::optional<SongFolderPlay> play = PrepareSongFolderOrSay(folder, difficultyName);
    if (!play)
        return false;
    PlayPreparedSongFolder(std::move(*play), throughLoadingPage);
    return true;
}

void CGame::PlayPreparedSongFolder(SongFolderPlay play, bool throughLoadingPage)
{
    CWorldMap& worldMap = CWorldMap::Instance();
    worldMap.SetFreePlay(true);
    worldMap.Enter();
    const std::vector<LevelEntry>& levels = worldMap.Levels();
    // A level name that is not in the list leaves the first entry selected.
    int index = 0;
    for (size_t i = 0; i < levels.size(); ++i)
        if (play.levelName == levels[i].levelName)
            index = static_cast<int>(i);
    worldMap.selectedLevel = index;
    worldMap.UnloadMarkers();
    // Moved only now, because the loop above still reads play.levelName.
    songFolder = std::move(play);
    if (throughLoadingPage) {
        OpenLoadingPage();
        return;
    }
    // The direct way, which practice takes: the menu's hand-back is acted on at once instead of
    // after the loading page.
    g_currentPage = 15;
    ActOnMenuHandBack(0.0f);
}

void CGame::LoadSongFolderSong()
{
    // songFolder must be set before this runs, as it is used unchecked. The notes go into the
    // track first, since the note count and the result notes below are both read back from it.
    noteTrack.LoadImportedSong(songFolder->notes, songFolder->music);
    CPlayerStats::Instance().SetNoteCount(static_cast<float>(noteTrack.TotalNotes()));
    SetResultsChart(songFolder->sections, ResultNotesOf(noteTrack));
    // The table is filled for this chart and difficulty before the menu is pointed at it. The menu
    // gets the address of the game's own member, not a table made for this call.
    songFolderScores.LoadFor(songFolder->folder.summary.chartHash, static_cast<int>(songFolder->difficulty));
    CMenuSystem::Instance().highScores = &songFolderScores;
}

void CGame::ScaleBattleToSongFolder(const char* levelChartBasePath)
{
    // A folder song of 300 s beside a level song of 200 s gives a scale of 1.5, so both sides get
    // half as much life again. songFolder must be set here too.
    ScaleBattleLives(CPlayerStats::Instance(), BattleLifeScale(songFolder->lengthSeconds, OwnChartLength(levelChartBasePath)));
}
