#pragma once
// The high-resolution counter and the millisecond tick count of the game.
// Any thread may call these. Tests switch to a manual clock so that a whole song can be
// played in a fraction of its real length and every run gives the same result; the game
// itself always runs on the real clock.
#include <cstdint>

namespace platform {

// Counter value in counts; strictly monotonic on the real clock.
int64_t PerformanceCounter();
// Counts per second of PerformanceCounter (never 0).
int64_t PerformanceFrequency();
// Milliseconds since the clock started; wraps like a 32-bit tick count.
uint32_t TickCount();

// Sleeps until the counter reaches counter (at once on the manual clock).
void SleepUntil(int64_t counter);

// Manual clock for tests: while enabled, the counter and the tick count advance only
// through AdvanceManualClock. Enabling starts it at the current real reading.
void UseManualClock(bool enabled);
bool IsManualClock();
void AdvanceManualClock(double seconds);

} // namespace platform
