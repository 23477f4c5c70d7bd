#pragma once
// The world map between the menus and a song: the quest map with one pulsing 3D marker per
// level the quest has opened, or the free-play list of every song. It owns the level list
// (the files the level loader needs for each level) and the quest's state (difficulty and
// levels won), which it saves in "Status.sav". Main thread, GL context current.
#include "quest/LevelEntry.h"
#include "scene/Camera.h"

#include <GL/gl.h>

#include <string>
#include <string_view>
#include <vector>

class CWorldMap {
public:
    static constexpr int kLastQuestLevel = 2;
    static constexpr int kHardest = 2;

    // The process-wide world map, created on first use with an empty level list.
    static CWorldMap& Instance();

    int questProgress = 0; // quest levels won, 0..2; the map offers levels 0..questProgress
    int selectedLevel = 0; // index of the selected level
    int difficulty = 0;    // 0 easy, 1 medium, 2 hard; chooses every level's chart
    bool freePlay = false; // the free-play list instead of the quest map

    // Once at start-up: the map camera and the start values; the three map pictures are
    // read when the map is first drawn.
    void Initialize();
    void SetFreePlay(bool flag) { freePlay = flag; }
    // Reads the level list of the current mode ("Scripts\worldmap.txt": questProgress + 1
    // levels; "Scripts\FreeMode.txt": the count on its first line), places the markers and
    // opens the map's music, which the next Update starts. Never reads more levels than the
    // file holds; the selection starts at 0, or in free play on the song last started from
    // the list (until Back leaves it for the main menu).
    void Enter();
    // Once per frame in the world map state, after the render: marker pulse, selection,
    // Confirm (act cutscene or loading page) and Back (main menu). A map whose list gave no
    // level goes back to the main menu at once.
    void Update(float frameSeconds);
    // The quest map with its markers and the selected level's texts, or the free-play list.
    void Render();
    // Loads the selected level through CGame::LoadLevel, then rebuilds the font as Tahoma 14.
    // False when nothing was loaded: the list is empty or the level's chart is damaged.
    bool StartSelectedLevel();
    // Leaves the map for the main menu: markers and music freed, the HUD script reloaded.
    void BackToMainMenu();
    // Removes the markers and frees the map's managed resources and its music. The level
    // list stays for the level loader until the next Enter.
    void UnloadMarkers();
    // At shutdown: the markers, the list, the pictures and the music.
    void Shutdown();
    // World Map chosen after a won quest level: the first win of the newest open level opens
    // the next one; the first win of the last level plays the finale. The quest is saved; a
    // message box tells the player when that failed, and why. Nothing in free play.
    void AdvanceQuest();
    // The song of a quest level is won: the next level opens and the quest is saved at once,
    // whichever result button follows (the finale stays with World Map); a failed save is told
    // as AdvanceQuest tells it. Nothing in free play.
    void SaveWonLevel();
    // Writes "Status.sav": difficulty, then questProgress, 32-bit little-endian each. False,
    // with the reason in why, when it could not be written.
    bool SaveStatus(std::string* why = nullptr);
    // Reads "Status.sav" (values out of range are clamped; a missing file or missing bytes
    // leave the values as they are) and enters the map.
    void LoadStatus();

    // The sum of the best scores of the listed levels' songs at the chosen difficulty (the
    // quest's score on the closing card after the finale).
    unsigned long QuestScore() const;

    const std::vector<LevelEntry>& Levels() const { return levels; }
    // The highest index of a level; -1 with an empty list.
    int LastLevel() const { return lastLevel; }
    // The free-play list ends with one more row after its levels: "Your songs", the song
    // library's browser. The highest index the selection can reach.
    int LastRow() const { return freePlay && lastLevel >= 0 ? lastLevel + 1 : lastLevel; }
    bool OnYourSongs() const { return freePlay && lastLevel >= 0 && selectedLevel == lastLevel + 1; }
    // A free-play song started from the list another way than Confirm (practice): the list
    // comes back on it, as it does on a song confirmed.
    void ReturnToLevel(int index)
    {
        if (freePlay)
            freePlayReturnLevel = index;
    }
    static constexpr const char* kYourSongsRow = "Your songs";

private:
    CWorldMap() = default;

    // The twelve lines of one level in a level list.
    struct LevelLines;
    // Reads the level list file; the number of levels read is bounded by the file.
    void ReadLevelList(std::string_view listText);
    // Builds the entry with its marker from the lines, with the chart of chartLine (0..2).
    void AddLevel(const LevelLines& lines, int chartLine);
    // The marker at rest (scale) or pulsing: scale, the entry's position, the fixed tilt.
    static void PoseMarker(const LevelEntry& entry, float scale);
    static float RestingScale(const LevelEntry& entry);
    void RemoveMarkersFromScene();
    void PulseSelectedMarker(float frameSeconds);
    void MoveSelection();
    void ConfirmSelection();
    // SaveStatus, and a message box when it fails (once, until a save succeeds again).
    void SaveStatusTellingFailure();
    void RenderQuestMap();
    void RenderFreePlayList();
    void PrintFreePlayRow(const LevelEntry& entry, float baseline) const;
    void DrawBackground(int picture, float left, float bottom, float right, float top, float z) const;
    void DrawHints() const;
    void ReadPicturesOnce();

    enum Picture { kMapPicture = 0, kFreePlayPicture = 1, kWoodPicture = 2, kPictureCount = 3 };

    std::vector<LevelEntry> levels;
    GLuint pictures[kPictureCount] = {};
    bool picturesRead = false;
    int lastLevel = -1;
    float pulse = 0.1f;        // scale of a selected marker that is not the Forest's
    float forestPulse = 0.05f; // scale of the selected Forest marker
    bool pulseGrowing = true;
    bool mapMusicPending = true; // the next Update starts the music stream
    int freePlayReturnLevel = 0; // the free-play song last started, selected when the list comes back
    float zoom = 1.2f;           // divides the depth of the background pictures
    CCamera camera;
};
