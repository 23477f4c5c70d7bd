// Level loading: turns the selected level into a playable song, synchronously on the main
// thread while the loading page stays on screen.
#include "game/Game.h"

#include "app/BattleThread.h"
#include "app/CriticalSection.h"
#include "app/Settings.h"
#include "battle/BattleRules.h"
#include "game/NotificationQueue.h"
#include "media/SoundIds.h"
#include "media/SoundManager.h"
#include "media/TextureManager.h"
#include "platform/MessageBox.h"
#include "quest/WorldMap.h"
#include "rhythm/HudScript.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/NoteTrackInternal.h"
#include "rhythm/SongChart.h"
#include "rhythm/SongResults.h"
#include "scene/SceneMesh.h"
#include "scene/SceneRegistry.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"
#include "ui/MenuSystemInternal.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The order carries meaning: picture i ends up in noteTextureIndices[i], and LoadLevel passes the
// leading 2 * kLaneCount of those to the note model. The plain colours therefore come first and
// their hammer-on pictures follow in the same colour order.
constexpr const char* kNotePictures[] = {
    "Assets/Images/Textures/KZ_GreenNote.tga",          "Assets/Images/Textures/KZ_RedNote.tga",
    "Assets/Images/Textures/KZ_YellowNote.tga",         "Assets/Images/Textures/KZ_BlueNote.tga",
    "Assets/Images/Textures/KZ_OrangeNote.tga",         "Assets/Images/Textures/KZ_GreenNote_HammerOn.tga",
    "Assets/Images/Textures/KZ_RedNote_HammerOn.tga",   "Assets/Images/Textures/KZ_YellowNote_HammerOn.tga",
    "Assets/Images/Textures/KZ_BlueNote_HammerOn.tga",  "Assets/Images/Textures/KZ_OrangeNote_HammerOn.tga",
    "Assets/Images/Textures/20.tga",
};

struct BattleFileOfLevel {
    const char* levelName;
    const char* battleFile;
};
// LoadLevel looks these names up by exact, case-sensitive comparison with the level's name; a name
// without a row loads no battle rules there.
constexpr BattleFileOfLevel kBattleFiles[] = {
    {"Tavern", "Scripts\\Level1.bwsf"},
    {"Forest", "Scripts\\Level2.bwsf"},
    {"Volcano", "Scripts\\Level3.bwsf"},
};

// The information paths that name the three quest levels, compared with their terminator.
bool InfoPathIs(const LevelInfo& info, const char* name)
{
    // The extra byte makes this an exact match: a longer path that merely begins with name differs
    // where name has its terminator.
    return std::memcmp(info.infoPath, name, std::strlen(name) + 1) == 0;
}

// Overwrites the last three characters of path in place; false for a name too short to carry
// an extension (it would otherwise name another file).
bool SetExtension(char* path, const char* extension)
{
    const size_t length = std::strlen(path);
    if (length < 3)
        return false;
    // The old terminator stays where it is, so the length cannot change: in "song.kzb" bytes 5 to
    // 7 become "hss", giving "song.hss".
    std::memcpy(path + length - 3, extension, 3);
    return true;
}

float LastNoteEndMs(const std::vector<ResultNote>& notes)
{
    float end = 0.0f;
    // Every note is compared because an early long hold can outlast the final note: one at 2000 ms
    // held for 1.5 s ends at 3500 ms, after a short note at 3000 ms. No notes give 0.
    for (const ResultNote& note : notes)
        end = std::max(end, note.timeMs + note.holdSeconds * 1000.0f);
    return end;
}

} // namespace

// Takes the notes from the track's pending list, so it has to run after the song is loaded into
// the track. Times go through ChartMs; the hold length is passed on unconverted.
std::vector<ResultNote> ResultNotesOf(const CNoteTrack& track)
{
    std::vector<ResultNote> notes;
    for (const std::unique_ptr<CNote>& note : track.PendingNotes())
        notes.push_back({notetrack::ChartMs(note->time), note->hammerOn != 0, note->holdLength});
    return notes;
}

void SetResultsChart(std::vector<SongSection> sections, const std::vector<ResultNote>& notes)
{
    CPlayerStats::Instance().results.SetChart(std::move(sections), notes, notetrack::kTailBeyondSeconds);
}

// Returns false only when the chart cannot be read or is empty; by then the previous song has
// already been reset, but nothing of the new level is loaded. chartBasePath is a working buffer:
// for a song outside a song folder its extension is rewritten in place, and it ends as the "hss"
// path.
bool CGame::LoadLevel(const char* musicPath, char* chartBasePath, const char* scenePath, const LevelInfo& info,
                      const char* name)
{
    ResetSong(); // whatever the last song left behind
    CPlayerStats::Instance().Reset();
    const std::string chartFile = SongFileName(chartBasePath, "kzb");
    std::vector<ChartNote> chart;
    // The notes read here serve only as a check before the expensive loading starts; the note
    // track reads the chart for itself further down.
    if (!ReadSongChart(chartFile, chart) || chart.empty()) {
        platform::ShowMessageBox("The song chart " + (chartFile.empty() ? std::string(chartBasePath) : chartFile) +
                                     " is missing or holds no notes; the song cannot be played.",
                                 "Damaged data", platform::MessageIcon::Warning);
        return false;
    }
    std::strncpy(levelName, name, sizeof levelName - 1);
    CSoundManager::Instance().PrepareSound(sound::AmbienceOfLevel(levelName)); // not at the song's start
    CSceneRegistry& registry = CSceneRegistry::Instance();
    auto noteMesh = std::make_unique<CSceneMesh>();
    noteMesh->Load("Assets/Model/Levels/NoteModel.m3d");
    // The registry takes over the mesh; the game keeps just its index, which SetNoteModel needs
    // below.
    noteModelIndex = registry.AddMesh(std::move(noteMesh));

    CTextureManager& textures = CTextureManager::Instance();
    // The bound must equal the number of entries in kNotePictures.
    for (int i = 0; i < 11; ++i)
        noteTextureIndices[i] = textures.LoadTexture(kNotePictures[i]);

    scene.Load(scenePath, info);
    staticScene.Prepare();

    const SettingsValues& settings = CSettings::Instance().Values();
    noteTrack.SetBoardLayout({settings.noteSpeed, settings.leftHanded});
    noteTrack.Initialize(lanes, song.pauseFade);
    int laneTextures[2 * kLaneCount];
    std::memcpy(laneTextures, noteTextureIndices, sizeof laneTextures);
    noteTrack.SetNoteModel(noteModelIndex, laneTextures);
    // The percentage becomes a factor: 75 turns into 0.75.
    if (practice)
        noteTrack.SetPractice(practice->fromMs, practice->toMs, practice->speedPercent * 0.01);
    // Emptied before the branches below, since only one of them loads a score file; otherwise the
    // last song's scores could remain. The menu system gets a pointer to this same table, so a
    // later Load shows there too.
    highScoreTable.Clear();
    CMenuSystem::Instance().highScores = &highScoreTable;
    if (songFolder) {
        LoadSongFolderSong(); // its scores are kept in the song scores, by its chart hash
    } else if (SetExtension(chartBasePath, "kzb")) {
        // The order of this branch matters because one buffer names two files: the track and the
        // bar reader need it ending in "kzb", and only then may it be switched to "hss" for the
        // scores.
        noteTrack.LoadSong(chartBasePath, musicPath);
        CPlayerStats::Instance().SetNoteCount(static_cast<float>(noteTrack.TotalNotes()));
        const std::vector<ResultNote> notes = ResultNotesOf(noteTrack);
        // The end of the last hold, not the start of the last note, bounds the sections.
        SetResultsChart(SectionsOfEightBars(ReadChartBarMs(chartBasePath), LastNoteEndMs(notes)), notes);
        SetExtension(chartBasePath, "hss");
        highScoreTable.Load(chartBasePath);
    } else {
        // Reached when the path has fewer than three characters: no song is loaded and the note
        // count is zero.
        CPlayerStats::Instance().SetNoteCount(0.0f);
    }

    CHudScript::Instance().Load("Scripts/Hud.lua");
    CNotificationQueue::Instance().LoadPictures();

    // On any other page the state is left as it was and the menu backgrounds stay loaded.
    if (g_currentPage == 15) {
        state = kStatePlaying;
        CMenuSystem::Instance().ReleaseBackgrounds(); // a song shows none of them
    }

    cameraDirector.AddShot(camera.Shot());
    cameraDirector.LoadShots(info.shotsFile);
    // This is the general value; the third level replaces it with 0 below, so the calls must stay
    // in this order.
    cameraDirector.SetNextCutTime(10.0f);
    cameraDirector.SetSpellShots(2, 1);
    // A path that matches none of the three leaves levelNumber unchanged.
    if (InfoPathIs(info, "Scripts/level1info.info")) {
        levelNumber = 1;
    } else if (InfoPathIs(info, "Scripts/level2info.info")) {
        levelNumber = 2;
    } else if (InfoPathIs(info, "Scripts/level3info.info")) {
        cameraDirector.SetNextCutTime(0.0f);
        levelNumber = 3;
    }

    for (const BattleFileOfLevel& level : kBattleFiles)
        if (std::strcmp(name, level.levelName) == 0)
            CBattleRules::Instance().Load(level.battleFile, level.levelName);
    if (songFolder)
        ScaleBattleToSongFolder(chartBasePath);

    battle.Load(info);
    battle.LoadClips(info);
    battle.LoadSkeletons(info);
    {
        CLockGuard guard(BattleLock());
        for (BattleCharacter fighter : {BattleCharacter::Wedge, BattleCharacter::Mervin, BattleCharacter::Enemy}) {
            battle.SetAnimating(fighter, true);
            battle.PlayClip(fighter, BattleAction::Idle);
        }
    }
    StartBattleThread(battle);
    song.loaded = true;
    // An empty name marks a song from a song folder; other songs keep the chart path that was
    // checked above.
    songChartFile = songFolder ? std::string() : chartFile;
    ++songsLoaded;
    if (watch)
        watch->Rewind(); // a retry watches the run from its start
    // The load is not a frame: the next frame's dt starts here, after the battle has loaded too.
    RestartFrameTimer();
    return true;
}

// Ends in one of three ways: the level starts; with no levels at all the main menu opens;
// otherwise the player is returned to the world map page.
void CGame::StartSelectedLevelOrGoBack()
{
    CWorldMap& worldMap = CWorldMap::Instance();
    if (worldMap.StartSelectedLevel())
        return;
    if (worldMap.LastLevel() < 0) {
        worldMap.BackToMainMenu();
        return;
    }
    // The page is set first because the call below receives only a time step, zero here, and no
    // page.
    g_currentPage = menu::kWorldMapPage;
    ActOnMenuHandBack(0.0f);
}
