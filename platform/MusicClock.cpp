/*
 * Turns buffer hand-over times into a song position. HandBuffer moves the anchor (before,
 * handedAt), Raw extrapolates from it, and Position keeps the largest reading in reported. Counter
 * values must be in the units of PerformanceFrequency, by which Raw divides.
 */
#include "platform/MusicClock.h"

#include "platform/Clock.h"

#include <algorithm>

namespace platform {

void MusicClock::Start(double startSeconds, int64_t counter, bool isFree, double songSpeed)
{
    speed = songSpeed;
    before = startSeconds;
    length = 0.0;
    handedAt = counter;
    free = isFree;
    paused = false;
    reported = startSeconds;
}

void MusicClock::HandBuffer(double beforeSeconds, double lengthSeconds, int64_t counter, bool ended, double songSpeed)
{
    if (free)
        return;
    speed = songSpeed;
    before = beforeSeconds;
    length = lengthSeconds;
    handedAt = counter;
    free = ended;
}

void MusicClock::SetPaused(bool pause, int64_t counter)
{
    if (pause == paused)
        return;
    if (pause) {
        // Must run before paused is set, because Position stops updating reported after that.
        reported = Position(counter);
    } else if (free) {
        // Nothing is handed to the device: the free run starts again where it stood.
        before = reported;
        handedAt = counter;
    }
    paused = pause;
}

double MusicClock::Raw(int64_t counter) const
{
    // At speed 0.5, 0.2 s after a buffer of length 0.05, Raw gives before + 0.05, or before + 0.1
    // when free.
    const double since = speed * static_cast<double>(counter - handedAt) / static_cast<double>(PerformanceFrequency());
    return before + (free ? since : std::clamp(since, 0.0, length));
}

double MusicClock::Position(int64_t counter)
{
    if (!paused)
        reported = std::max(reported, Raw(counter));
    return reported;
}

} // namespace platform
