/*
 * Converts performance counter ticks to seconds: the ticks since the last Start divided by the
 * frequency read then.
 */
#include "app/Timer.h"

#include "platform/Clock.h"

void CTimer::Start()
{
    frequency = platform::PerformanceFrequency();
    start = platform::PerformanceCounter();
}

double CTimer::GetElapsedSeconds() const
{
    return static_cast<double>(static_cast<long double>(platform::PerformanceCounter() - start) / frequency);
}
