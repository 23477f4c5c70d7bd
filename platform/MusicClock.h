#pragma once
// The song clock's reading of the music: the position of the sample the device is playing,
// from the buffers the mixing stage hands to the device. Between two buffers the position
// runs on the platform clock, but never beyond the samples handed so far: when the device
// stalls the position waits with the music. Once the music has ended (or when there is none)
// it runs freely on the platform clock, so a song always reaches its end. Readings never go
// backwards. Not thread-aware: the caller guards it.
#include <cstdint>

namespace platform {

class MusicClock {
public:
    // Position startSeconds from counter on; free: no samples will come (no music). The song
    // runs speed song seconds a second (below 1 for music played slower).
    void Start(double startSeconds, int64_t counter, bool free, double speed = 1.0);
    // The device took a buffer at counter: its song samples begin at beforeSeconds and last
    // lengthSeconds of the song (lengthSeconds / speed of playing). ended: the music ends
    // within this buffer; the position runs freely after.
    void HandBuffer(double beforeSeconds, double lengthSeconds, int64_t counter, bool ended, double speed = 1.0);
    void SetPaused(bool paused, int64_t counter);
    double Position(int64_t counter);
    bool IsFree() const { return free; }

private:
    double Raw(int64_t counter) const;

    double before = 0.0;  // song position at the start of the last buffer
    double length = 0.0;  // song seconds in the last buffer
    double speed = 1.0;   // song seconds a second
    int64_t handedAt = 0; // counter when the device took it
    bool free = true;
    bool paused = false;
    double reported = 0.0;
};

} // namespace platform
