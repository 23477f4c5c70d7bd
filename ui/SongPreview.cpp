/*
 * Holds a newly selected song back until the selection has rested, then plays its stems through
 * the shared sound manager. Select only arms the wait; Update, run each frame, opens the stream
 * and drives fade and loop. Stop resets both and returns the borrowed volume.
 */
#include "ui/SongPreview.h"

#include "media/SoundManager.h"

#include <algorithm>

double CSongPreview::StartOf(const library::LibrarySong& song)
{
    // Zero is a real start, the song's beginning; only a negative value falls through to the
    // third.
    if (song.previewStartMs >= 0)
        return song.previewStartMs * 0.001;
    return song.summary.lengthSeconds / 3.0;
}

void CSongPreview::Select(const library::LibrarySong* song)
{
    const std::string next = song ? song->folder : std::string();
    // The same song again must not restart the rest or the music.
    if (next == folder)
        return;
    // Must come first, as Stop clears the folder and pending set below.
    Stop();
    folder = next;
    pending = song != nullptr;
    restedSeconds = 0.0;
    if (song)
        startSeconds = StartOf(*song);
}

void CSongPreview::Update(double frameSeconds)
{
    CSoundManager& sound = CSoundManager::Instance();
    if (pending) {
        restedSeconds += frameSeconds;
        if (restedSeconds < kRestSeconds)
            return;
        // Cleared before loading, so a folder without playable audio is tried once, not every
        // frame.
        pending = false;
        const std::vector<songs::SongStem> stems = songs::FindStems(folder);
        silent = stems.empty();
        if (silent)
            return;
        MusicStems music; // every stem, as the song plays them
        for (const songs::SongStem& stem : stems)
            music.paths.push_back(stem.path);
        sound.ReleaseStream();
        sound.CreateStream(music, false);
        if (sound.ReadableStemCount() == 0) {
            sound.ReleaseStream();
            silent = true;
            return;
        }
        if (playerVolume < 0.0f)
            playerVolume = sound.GetMusicVolume();
        sound.SetMusicVolume(0.0f);
        sound.PlayStream(startSeconds);
        playing = true;
        playedSeconds = 0.0;
    }
    if (!playing)
        return;
    playedSeconds += frameSeconds;
    if (playedSeconds >= kLoopSeconds) { // round again, from the start and faded in anew
        playedSeconds = 0.0;
        sound.PlayStream(startSeconds);
    }
    // 0.25 s in gives a quarter of the player's volume; from 1 s on, all of it.
    sound.SetMusicVolume(playerVolume * static_cast<float>(std::min(1.0, playedSeconds / kFadeSeconds)));
    sound.Update();
}

void CSongPreview::Stop()
{
    CSoundManager& sound = CSoundManager::Instance();
    if (playing)
        sound.ReleaseStream();
    playing = false;
    pending = false;
    silent = false;
    folder.clear();
    if (playerVolume >= 0.0f)
        sound.SetMusicVolume(playerVolume);
    playerVolume = -1.0f;
}
