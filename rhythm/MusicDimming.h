#pragma once
// The music volume halved by a miss and brought back by the next hit or the end of the song.
// A song of several stems with a stem for the instrument played (a song folder's guitar
// stem) halves that stem alone: the rest of the band plays on at its level.
// Process-wide: one dimming at a time, however many misses follow the first.
class CSoundManager;

// Saves the volume and halves it, unless it is dimmed already.
void DimMusic(CSoundManager& sound);
// Sets the saved volume again, if the music is dimmed.
void RestoreMusic(CSoundManager& sound);
bool IsMusicDimmed();
