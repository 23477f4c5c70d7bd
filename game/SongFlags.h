#pragma once
// Process-wide progress flags of a song's start-up and of the music between songs.

extern bool menuMusicPending; // the menu music must be (re)started on the main menu or page 0
extern bool ambiencePending;  // the level ambience loop starts when the next song begins
extern bool songRunning;
extern bool boardReady;
extern bool barsReady;
extern float boardIntroProgress;
extern float enemyBarSlide;
extern float lifeBarSlide;

// Back to the values before a song: nothing started, no intro animation progress.
void ResetSongStartup();

// Speeds of the fret lines (board units per second) and of the board texture (texture units
// per second); a defeat slows both to a halt.
extern float scrollSpeed;
extern float boardScrollRate;
void ResetBoardSpeeds();
