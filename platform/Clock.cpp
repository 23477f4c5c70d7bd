/*
 * Reads time from SDL's counter or, in manual mode, from a stored one that moves only when
 * advanced; ticks and sleeps go through the same switch.
 */
#include "platform/Clock.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <thread>

namespace platform {
namespace {
std::atomic<bool> g_manual{false};
std::atomic<int64_t> g_manualCounter{0};
// Taken during static initialisation, as the zero point of TickCount.
const int64_t g_realStart = static_cast<int64_t>(SDL_GetPerformanceCounter());
} // namespace

int64_t PerformanceFrequency()
{
    static const int64_t frequency = static_cast<int64_t>(SDL_GetPerformanceFrequency());
    // Callers divide by this, so it must not be zero.
    return frequency > 0 ? frequency : 1;
}

int64_t PerformanceCounter()
{
    if (g_manual.load(std::memory_order_acquire))
        return g_manualCounter.load(std::memory_order_acquire);
    return static_cast<int64_t>(SDL_GetPerformanceCounter());
}

uint32_t TickCount()
{
    const int64_t elapsed = PerformanceCounter() - g_realStart;
    return static_cast<uint32_t>(elapsed * 1000 / PerformanceFrequency());
}

void UseManualClock(bool enabled)
{
    // The seed is stored before the flag is released, so a thread that sees manual mode also sees
    // the seed. Enabling again keeps the time already advanced.
    if (enabled && !g_manual.load())
        g_manualCounter.store(static_cast<int64_t>(SDL_GetPerformanceCounter()));
    g_manual.store(enabled, std::memory_order_release);
}

bool IsManualClock() { return g_manual.load(std::memory_order_acquire); }

void AdvanceManualClock(double seconds)
{
    g_manualCounter.fetch_add(std::llround(seconds * static_cast<double>(PerformanceFrequency())),
                              std::memory_order_acq_rel);
}

void SleepUntil(int64_t counter)
{
    // Manual time does not pass during a sleep, so waiting would gain nothing.
    if (IsManualClock())
        return;
    const int64_t left = counter - PerformanceCounter();
    if (left > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(left * 1000000000 / PerformanceFrequency()));
}

} // namespace platform
