/*
 * Builds the one shared lock on first call, exactly once even across threads.
 */
#include "app/CriticalSection.h"

CCriticalSection& BattleLock()
{
    static CCriticalSection battleLock;
    return battleLock;
}
