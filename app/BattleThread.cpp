#include "app/BattleThread.h"

#include "app/CriticalSection.h"
#include "battle/Battle.h"
#include "platform/Clock.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct BattleThreadState {
    std::thread thread;
    // Written by the main thread under the battle lock, read by the battle thread without it.
    std::atomic<bool> stopRequested{false};
    // Wakes the battle thread from its sleep between steps when the stop is requested.
    std::mutex sleepMutex;
    std::condition_variable wake;
};

// Twice the frame rate: every frame finds a pose at most half a frame old, as smooth as
// stepping without pause, for a small share of one core.
constexpr std::chrono::microseconds kStepPeriod{1000000 / 120};

// Never destroyed: the game's battle is a static object that stops the thread when it is
// destroyed at exit, whatever the order of destruction.
BattleThreadState& State()
{
    static BattleThreadState* state = new BattleThreadState;
    return *state;
}

} // namespace

void BattleThreadProc(CBattle* battle)
{
    pthread_setname_np(pthread_self(), "battle"); // tells it apart in profiles and benchmarks
    BattleThreadState& state = State();
    const double frequency = static_cast<double>(platform::PerformanceFrequency());
    int64_t previous = platform::PerformanceCounter();
    auto nextStep = std::chrono::steady_clock::now();
    while (!state.stopRequested.load(std::memory_order_acquire)) {
        const int64_t now = platform::PerformanceCounter();
        const float stepSeconds = static_cast<float>(static_cast<double>(now - previous) / frequency);
        previous = now;
        battle->Step(stepSeconds);
        // A late step starts the schedule afresh rather than running the missed ones back to back.
        nextStep = std::max(nextStep + kStepPeriod, std::chrono::steady_clock::now());
        std::unique_lock lock(state.sleepMutex);
        state.wake.wait_until(lock, nextStep, [&] { return state.stopRequested.load(std::memory_order_acquire); });
    }
}

void StartBattleThread(CBattle& battle)
{
    StopBattleThread();
    State().stopRequested.store(false, std::memory_order_release);
    State().thread = std::thread(BattleThreadProc, &battle);
}

void StopBattleThread()
{
    BattleThreadState& state = State();
    {
        CLockGuard guard(BattleLock());
        std::lock_guard sleeping(state.sleepMutex);
        state.stopRequested.store(true, std::memory_order_release);
    }
    state.wake.notify_all();
    if (state.thread.joinable())
        state.thread.join();
}

bool IsBattleThreadRunning() { return State().thread.joinable(); }
