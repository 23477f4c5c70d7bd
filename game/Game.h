#pragma once
// The central game object: its top-level state machine, run once per frame by the frame pump.
#include <cstdint>

enum GameState : int {
    kStateMenu = 0,
    kStateWorldMap = 1,
    kStatePlaying = 2,
    kStateLoading = 3,
    kStateVictory = 4,
    kStateDefeat = 5,
    kStateCutscene = 6,
    kStateCreditsStart = 7,
    kStateCredits = 8,
    kStateCreditsEnd = 9,
};

class CGame {
public:
    // The top-level state; also the frame pump's projection mode. Stays the first member.
    int state = kStateMenu;

    CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // Creates everything the game needs; the GL context is current.
    void Initialize(int width, int height);
    // Releases the game's resources while the GL context is still current. Safe to call twice.
    void Shutdown();

    // One frame: measures dt and runs the current state's work. False only when the player quit.
    bool Tick();
    // The gameplay update and the drawing of the current state.
    void Update(float dt);
    void Render(float dt);

    // Takes a fresh counter reading, so that time spent since (a level load) is not one frame.
    void RestartFrameTimer();
    // dt of the last Tick in seconds.
    float LastFrameSeconds() const { return lastFrameSeconds; }

    // Set by the menu when the loading page has faded in; turns into state 3 at the end of the tick.
    bool loadRequested = false;

private:
    bool TickMenu(float dt);
    void TickLoading(float dt);
    void TickVictory();
    void TickDefeat();
    void TickCredits(float dt);

    int64_t timerFrequency;
    int64_t lastCounter;
    float lastFrameSeconds = 0.0f;
    int width = 0;
    int height = 0;
    bool initialized = false;
};

// The one game object.
CGame& TheGame();
