#pragma once
// The preview of the browser's selected song: its music from song.ini's preview_start_time
// (a third into the song without one) once the selection has rested half a second, fading in,
// and looping over the next thirty seconds, every stem of the folder together. Through the game's
// one music stream; the player's music volume comes back when the preview stops.
#include "library/LibrarySong.h"

#include <string>

class CSongPreview {
public:
    static constexpr double kRestSeconds = 0.5;
    static constexpr double kFadeSeconds = 1.0;
    static constexpr double kLoopSeconds = 30.0;

    // The selection is now song (null: none); a new one stops what plays and waits to rest.
    void Select(const library::LibrarySong* song);
    // One frame: starts the preview after the rest, fades it in, loops it.
    void Update(double frameSeconds);
    // Stops the music and gives the player's music volume back.
    void Stop();

    bool Playing() const { return playing; }
    // The rested selection has no audio that can be played (none in its folder, or none that
    // decodes): nothing is heard.
    bool Silent() const { return silent; }
    double StartSeconds() const { return startSeconds; }
    // Where a song's preview starts: preview_start_time, else a third of its length.
    static double StartOf(const library::LibrarySong& song);

private:
    std::string folder;
    double startSeconds = 0.0;
    double restedSeconds = 0.0;
    double playedSeconds = 0.0;
    bool pending = false;
    bool playing = false;
    bool silent = false;
    float playerVolume = -1.0f; // the music volume before the preview took it; < 0 when it has not
};
