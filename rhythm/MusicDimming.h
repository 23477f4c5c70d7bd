#pragma once
// The music volume halved by a miss and brought back by the next hit or the end of the song.
// Process-wide: one dimming at a time, however many misses follow the first.
class CSoundManager;

// Saves the music volume and halves it, unless it is dimmed already.
void DimMusic(CSoundManager& sound);
// Sets the saved volume again, if the music is dimmed.
void RestoreMusic(CSoundManager& sound);
bool IsMusicDimmed();
