#pragma once
// Plays a replay's inputs back: each goes into the input queue at the moment of the manual
// clock at which the song's judging clock reads its song time, so it is judged exactly where
// it was judged in the recorded run, whatever the frame rate of the playback.
#include "app/Replay.h"

#include <cstddef>
#include <vector>

class CNoteTrack;

class CReplayPlayer {
public:
    explicit CReplayPlayer(std::vector<ReplayInput> inputs) : inputs(std::move(inputs)) {}

    // Runs the manual clock on by seconds. While the song runs, every input whose song time
    // falls within them (or has already passed) is pressed at its own moment on the way.
    void Advance(double seconds, const CNoteTrack& track, bool songRunning);
    bool Done() const { return next >= inputs.size(); }

private:
    std::vector<ReplayInput> inputs;
    size_t next = 0;
};
