#include "app/BattleThread.h"

#include "app/CriticalSection.h"
#include "battle/Battle.h"
#include "platform/Clock.h"

#include <pthread.h>

#include <atomic>
#include <thread>

namespace {

struct BattleThreadState {
    std::thread thread;
    // Written by the main thread under the battle lock, read by the battle thread without it.
    std::atomic<bool> stopRequested{false};
};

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
    std::atomic<bool>& stopRequested = State().stopRequested;
    const double frequency = static_cast<double>(platform::PerformanceFrequency());
    int64_t previous = platform::PerformanceCounter();
    while (!stopRequested.load(std::memory_order_acquire)) {
        const int64_t now = platform::PerformanceCounter();
        const float stepSeconds = static_cast<float>(static_cast<double>(now - previous) / frequency);
        previous = now;
        battle->Step(stepSeconds);
        // Gives the core away between steps, so that on a machine with fewer cores than
        // busy threads the main thread is not kept waiting for a whole time slice.
        std::this_thread::yield();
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
        state.stopRequested.store(true, std::memory_order_release);
    }
    if (state.thread.joinable())
        state.thread.join();
}

bool IsBattleThreadRunning() { return State().thread.joinable(); }
