/*
 * Halves one volume on a miss and puts it back later, keeping the saved level and which volume it
 * came from in file-wide state.
 */
#include "rhythm/MusicDimming.h"

#include "media/SoundManager.h"

namespace {

bool dimmed = false;
bool stemDimmed = false; // the miss stem was halved, not the music
float savedVolume = 0.0f;

} // namespace

void DimMusic(CSoundManager& sound)
{
    if (dimmed)
        return;
    // Remembered because RestoreMusic must write back to the same volume that was halved here.
    stemDimmed = sound.HasMissStem();
    savedVolume = stemDimmed ? sound.GetMissStemVolume() : sound.GetMusicVolume();
    if (stemDimmed)
        sound.SetMissStemVolume(savedVolume * 0.5f);
    else
        sound.SetMusicVolume(savedVolume * 0.5f);
    dimmed = true;
}

void RestoreMusic(CSoundManager& sound)
{
    if (!dimmed)
        return;
    if (stemDimmed)
        sound.SetMissStemVolume(savedVolume);
    else
        sound.SetMusicVolume(savedVolume);
    dimmed = false;
}

bool IsMusicDimmed() { return dimmed; }
