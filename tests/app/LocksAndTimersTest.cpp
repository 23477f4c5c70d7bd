/*
 * Checks that the battle lock counts repeated locking by its owner, and that the timer follows the
 * platform clock. The lock is probed from a second thread, and the clock is moved by hand so no
 * test has to wait.
 */
#include "app/CriticalSection.h"
#include "app/Timer.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The owner could take the lock again, so only another thread can tell whether it is free. The
// join makes the result ready to read.
bool FreeForAnotherThread(CCriticalSection& section)
{
    bool taken = false;
    std::thread other([&] {
        taken = section.TryLock();
        if (taken)
            section.Unlock();
    });
    other.join();
    return taken;
}

TEST(BattleLock, TakenTwiceAndReleasedTwiceByOneThreadIsFree)
{
    CCriticalSection& lock = BattleLock();
    lock.Lock();
    lock.Lock();
    EXPECT_FALSE(FreeForAnotherThread(lock));
    lock.Unlock();
    EXPECT_FALSE(FreeForAnotherThread(lock)) << "still held once";
    lock.Unlock();
    EXPECT_TRUE(FreeForAnotherThread(lock));
}

TEST(Timer, ElapsedSecondsFollowTheCounterWithoutRestarting)
{
    platform::UseManualClock(true);
    CTimer timer;
    timer.Start();
    platform::AdvanceManualClock(1.5);
    EXPECT_NEAR(timer.GetElapsedSeconds(), 1.5, 1e-6);
    platform::AdvanceManualClock(0.5);
    EXPECT_NEAR(timer.GetElapsedSeconds(), 2.0, 1e-6);
    // Only the difference counts: 0.25 seconds are 250 ticks of a millisecond.
    const uint32_t ticks = platform::TickCount();
    platform::AdvanceManualClock(0.25);
    EXPECT_EQ(platform::TickCount() - ticks, 250u);
    // The manual clock is a process-wide switch, so it is turned off for later tests.
    platform::UseManualClock(false);
}

} // namespace
