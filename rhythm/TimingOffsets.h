#pragma once
// The one place where the machine's latencies enter the song's timing: the audio offset
// (ms the player hears the music after it is mixed) shifts judging, the video offset (ms the
// player sees a frame after it is drawn) shifts where notes are drawn. Both 0 by default:
// the game's own timing. Settings and calibration write them; the note track reads them.
struct TimingOffsets {
    double audioMs = 0.0;
    double videoMs = 0.0;
};

TimingOffsets& SongTimingOffsets();
