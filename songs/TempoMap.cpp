/*
 * Builds a list of tempo changes ordered by tick and then places a tick in time from it. The
 * constructor sets up what Seconds relies on: the first change is at tick 0, ticks strictly
 * increase, and each change holds its own start in seconds.
 */
#include "songs/TempoMap.h"

#include <algorithm>

namespace songs {

TempoMap::TempoMap(uint32_t res, std::vector<TempoChange> list) : resolution(res == 0 ? 1 : res)
{
    // Stable, so changes at one tick stay in the order given and the later one overwrites the
    // earlier below.
    std::stable_sort(list.begin(), list.end(), [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    changes.assign(1, TempoChange{});
    for (const TempoChange& change : list) {
        // Written as a negated comparison so that NaN is skipped as well.
        if (!(change.secondsPerBeat > 0.0))
            continue; // an infinite or negative tempo cannot be placed in time
        if (changes.back().tick == change.tick)
            changes.back().secondsPerBeat = change.secondsPerBeat;
        else
            changes.push_back(change);
    }
    // Runs in order because each start builds on the one before. At resolution 192, a change at
    // tick 384 after 0.5 seconds a beat starts at 0.5 * 384 / 192 = 1 second.
    for (size_t i = 1; i < changes.size(); ++i) {
        const TempoChange& previous = changes[i - 1];
        changes[i].seconds = previous.seconds + previous.secondsPerBeat *
                                                    double(changes[i].tick - previous.tick) / double(resolution);
    }
}

double TempoMap::Seconds(uint32_t tick) const
{
    // The last change at or before tick.
    auto after = std::upper_bound(changes.begin(), changes.end(), tick,
                                  [](uint32_t t, const TempoChange& change) { return t < change.tick; });
    // The change at tick 0 means upper_bound cannot return the beginning, and the unsigned
    // subtraction below cannot wrap.
    const TempoChange& change = *(after - 1);
    return change.seconds + change.secondsPerBeat * double(tick - change.tick) / double(resolution);
}

} // namespace songs
