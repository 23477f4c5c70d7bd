#pragma once
// Play judged from a journal in place of the controls: the fret changes and strums of a kept
// run, each at the song time it was judged at in that run.
#include "input/Guitar.h"

#include <functional>
#include <vector>

struct TimedPlayEvent {
    PlayEvent event; // its counter is not used: songTime says when
    double songTime = 0.0;
};

// Given the song time judging has reached, the events due by then that were not given yet,
// in order.
using PlaySource = std::function<std::vector<TimedPlayEvent>(double untilSongTime)>;
