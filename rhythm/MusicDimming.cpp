#include "rhythm/MusicDimming.h"

#include "media/SoundManager.h"

namespace {

bool dimmed = false;
float savedVolume = 0.0f;

} // namespace

void DimMusic(CSoundManager& sound)
{
    if (dimmed)
        return;
    savedVolume = sound.GetMusicVolume();
    sound.SetMusicVolume(savedVolume * 0.5f);
    dimmed = true;
}

void RestoreMusic(CSoundManager& sound)
{
    if (!dimmed)
        return;
    sound.SetMusicVolume(savedVolume);
    dimmed = false;
}

bool IsMusicDimmed() { return dimmed; }
