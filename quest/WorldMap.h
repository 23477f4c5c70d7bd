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

    void SetFreePlay(bool flag) { freePlay = flag; }
    // Starts a visit of the map: the selection goes back to the first level.
    void Enter();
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
