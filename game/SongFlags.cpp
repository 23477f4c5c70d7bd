/*
 * Holds the one copy of the start-up flags and board speeds; each reset restores its own group,
 * and neither touches the two pending flags for menu music and ambience.
 */
#include "game/SongFlags.h"

bool menuMusicPending = true;
bool ambiencePending = true;
bool songRunning = false;
bool boardReady = false;
bool barsReady = false;
float boardIntroProgress = 0.0f;
float enemyBarSlide = 0.0f;
float lifeBarSlide = 0.0f;

void ResetSongStartup()
{
    boardIntroProgress = 0.0f;
    enemyBarSlide = 0.0f;
    lifeBarSlide = 0.0f;
    songRunning = false;
    boardReady = false;
    barsReady = false;
}

float scrollSpeed = 3.0f;
float boardScrollRate = 0.4875f;

void ResetBoardSpeeds()
{
    scrollSpeed = 3.0f;
    boardScrollRate = 0.4875f;
}
