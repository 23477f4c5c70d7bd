/*
 * Hands every caller the same offsets by reference, so writes are shared.
 */
#include "rhythm/TimingOffsets.h"

TimingOffsets& SongTimingOffsets()
{
    static TimingOffsets offsets;
    return offsets;
}
