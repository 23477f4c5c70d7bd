#pragma once
// The playback position of the music channel, kept on the platform clock (Clock.h): it runs
// while the music plays, stands still while it is paused, and holds its last value once the
// stream has ended, so the song clock built on it never goes backwards. Under the manual
// clock the position advances exactly as the test advances the clock. Main thread.
#include <cstdint>

namespace platform {

class AudioPlayhead {
public:
    // Position 0 from now; lengthMs 0 when the stream's length is unknown. A looping stream
    // wraps at its length, any other holds at it.
    void Start(uint32_t lengthMs, bool looping, bool paused);
    // No stream on the channel: position 0.
    void Stop();
    void SetPaused(bool paused);
    // The mixer has played the whole stream: the position holds where it is.
    void Finish();
    // Started, not finished and not stopped (paused or not).
    bool IsActive() const { return active; }
    uint32_t PositionMs() const;

private:
    int64_t ElapsedCounts() const;

    bool active = false;
    bool running = false;
    bool looping = false;
    uint32_t lengthMs = 0;
    int64_t countsBefore = 0; // counts played before the current run
    int64_t runningSince = 0; // counter value when the current run began
};

} // namespace platform
