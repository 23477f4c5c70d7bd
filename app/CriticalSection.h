#pragma once
// An owning, recursive lock: the thread that holds it may take it again, and must release
// it as often as it took it.
#include <mutex>

class CCriticalSection {
public:
    CCriticalSection() = default;
    virtual ~CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Lock() { mutex.lock(); }
    void Unlock() { mutex.unlock(); }
    // True when the lock was free or already held by this thread (then it is taken once more).
    bool TryLock() { return mutex.try_lock(); }

private:
    std::recursive_mutex mutex;
};

// The battle lock: the game's one lock, shared by the main thread and the battle thread.
CCriticalSection& BattleLock();

// Holds a CCriticalSection for the lifetime of the guard.
class CLockGuard {
public:
    explicit CLockGuard(CCriticalSection& section) : section(section) { section.Lock(); }
    ~CLockGuard() { section.Unlock(); }
    CLockGuard(const CLockGuard&) = delete;
    CLockGuard& operator=(const CLockGuard&) = delete;

private:
    CCriticalSection& section;
};
