#pragma once
// Per-lane flags the note track raises for the game's hit and hold particle bursts. The game
// owns one; the note track writes it through the reference given to CNoteTrack::Initialize.
#include "rhythm/SongChart.h"

struct LaneFlags {
    bool laneHitNew[kLaneCount] = {};    // a hit landed in this lane since the game last looked
    bool laneHitActive[kLaneCount] = {}; // the lane's hit flash (and burst) is showing
    bool laneHolding[kLaneCount] = {};   // a hold tail of this lane is being held
};
