#pragma once
// The world map: the quest's state (difficulty and levels won), its save file, and the
// choice between the quest map and the free-play list.

class CWorldMap {
public:
    static constexpr int kLastQuestLevel = 2;
    static constexpr int kHardest = 2;

    // The process-wide world map, created on first use.
    static CWorldMap& Instance();

    int questProgress = 0; // quest levels won, 0..2; the map offers levels 0..questProgress
    int selectedLevel = 0; // index of the selected level
    int difficulty = 0;    // 0 easy, 1 medium, 2 hard
    bool freePlay = false; // the free-play list instead of the quest map

    // Once at start-up: the three map pictures, the map camera, the start values.
    void Initialize();
    void SetFreePlay(bool flag) { freePlay = flag; }
    // Reads the level list of the current mode, places the markers and starts the map's music.
    void Enter();
    // Once per frame in the world map state, after the render: marker pulse, selection,
    // Confirm (act cutscene or loading page) and Back (main menu).
    void Update(float frameSeconds);
    void Render();
    // Loads the selected level through CGame::LoadLevel, then rebuilds the font as Tahoma 14.
    void StartSelectedLevel();
    // Removes the markers and frees the map's managed resources.
    void UnloadMarkers();
    void Shutdown();
    // A quest level was won: the first win of the newest open level opens the next one; the
    // first win of the last level plays the finale. The quest is saved. Nothing in free play.
    void AdvanceQuest();
    // Writes "Status.sav": difficulty, then questProgress, 32-bit little-endian each.
    void SaveStatus();
    // Reads "Status.sav" (values out of range are clamped; a missing file or missing bytes
    // leave the values as they are) and enters the map.
    void LoadStatus();

private:
    CWorldMap() = default;
};
