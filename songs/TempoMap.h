#pragma once
// Ticks to seconds across every tempo change: each tempo change keeps the seconds at which it
// starts, and a tick is placed from the change in force there:
//   seconds = 60 / bpm * (tick - tick_change) / resolution + seconds_change.
#include <cstdint>
#include <vector>

namespace songs {

struct TempoChange {
    uint32_t tick = 0;
    double secondsPerBeat = 0.5; // 60 / bpm; 120 beats a minute
    double seconds = 0.0;        // where the change starts; filled in by TempoMap
};

class TempoMap {
public:
    TempoMap() = default;
    // changes in any order; the first tempo in force is 120 bpm from tick 0 unless a change at
    // tick 0 says otherwise. Changes at the same tick: the last one holds. Resolution 0 is
    // taken as 1 so that no division by zero can follow.
    TempoMap(uint32_t resolution, std::vector<TempoChange> changes);

    double Seconds(uint32_t tick) const;
    uint32_t Resolution() const { return resolution; }
    const std::vector<TempoChange>& Changes() const { return changes; }

private:
    uint32_t resolution = 192;
    std::vector<TempoChange> changes{TempoChange{}};
};

} // namespace songs
