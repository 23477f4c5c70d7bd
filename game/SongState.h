#pragma once
// Everything that belongs to the song being played and must not outlive it. The game owns one
// record; a level load starts from a fresh one and every way out of a song (victory, defeat,
// the pause menu's exits, quitting) puts a fresh one back, so no exit leaks into the next song.
#include <string>

struct SongState {
    // The level load has finished: the song is there to be played (or left).
    bool loaded = false;

    // Start-up: the ambience is started once at the first frame, the board grows in, then the
    // life-bar frames slide in; when both are in place the song runs.
    bool ambiencePending = true;
    bool songRunning = false;
    bool boardReady = false;
    bool barsReady = false;
    float boardIntroProgress = 0.0f;
    float enemyBarSlide = 0.0f;
    float lifeBarSlide = 0.0f;

    // Speeds of the fret lines (board units per second) and of the board texture (texture
    // units per second); a defeat slows both to a halt.
    float scrollSpeed = 3.0f;
    float boardScrollRate = 0.4875f;

    // The end: seconds since the last note left the board, and which ending has begun.
    float victoryTimer = 0.0f;
    bool victoryStarted = false;
    bool defeatStarted = false;

    // Said on the pause overlay: the controller was unplugged, or is back.
    std::string controllerNotice;

    // Pop-ups already shown: low health for this dip, full mana since the mana last emptied.
    bool manaFullShown = false;
    bool lowHealthShown = false;
    bool partyDeadShown = false;
    bool enemyDeadShown = false;

    // The ambience doubles the effects volume until the song runs; the volume before it.
    bool effectsRaised = false;
    float savedEffectsVolume = 0.0f;

    // The pause overlay's opacity; while it runs down after a resume the game stands still.
    float pauseFade = 0.0f;
};
