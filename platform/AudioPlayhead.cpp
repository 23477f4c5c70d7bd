/*
 * Keeps playing time in counter units as a total of past runs plus the current run, and turns it
 * into milliseconds only when the position is read.
 */
#include "platform/AudioPlayhead.h"

#include "platform/Clock.h"

namespace platform {

void AudioPlayhead::Start(uint32_t length, bool loop, bool paused)
{
    active = true;
    running = !paused;
    looping = loop;
    lengthMs = length;
    countsBefore = 0;
    runningSince = PerformanceCounter();
}

void AudioPlayhead::Stop()
{
    active = false;
    running = false;
    countsBefore = 0;
}

void AudioPlayhead::SetPaused(bool paused)
{
    // A repeated resume must stop here, or it would move runningSince and lose the current run.
    if (!active || paused == !running)
        return;
    // Needs the old running flag: once cleared, ElapsedCounts would leave out the run being
    // closed.
    if (paused)
        countsBefore = ElapsedCounts();
    else
        runningSince = PerformanceCounter();
    running = !paused;
}

void AudioPlayhead::Finish()
{
    countsBefore = ElapsedCounts();
    running = false;
    active = false;
}

int64_t AudioPlayhead::ElapsedCounts() const
{
    return countsBefore + (running ? PerformanceCounter() - runningSince : 0);
}

uint32_t AudioPlayhead::PositionMs() const
{
    // Switching between the manual and the real clock may step the counter back.
    const int64_t ms = ElapsedCounts() > 0 ? ElapsedCounts() * 1000 / PerformanceFrequency() : 0;
    if (lengthMs == 0)
        return static_cast<uint32_t>(ms);
    // At 7500 ms of a 3000 ms stream, looping gives 1500 and otherwise 3000.
    if (looping)
        return static_cast<uint32_t>(ms % lengthMs);
    return ms < lengthMs ? static_cast<uint32_t>(ms) : lengthMs;
}

} // namespace platform
