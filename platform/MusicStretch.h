#pragma once
// The music's time-stretching stage, after the stems are mixed: the song played slower with
// its pitch kept (SoundTouch's time-domain stretch, not a resampler). At speed 1 it is not in
// the path at all. Audio thread, under the music lock.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace platform {

class MusicStretch {
public:
    // Fills out with up to frames stereo frames of song frames mixed by pull; returns the
    // frames handed back. Fewer than pulled would give.
    using Pull = std::function<size_t(float* out, size_t frames)>;

    MusicStretch();
    ~MusicStretch();

    // 0.5 .. 1 (clamped); takes effect from the next Restart.
    void SetSpeed(double speed) { nextSpeed = speed; }
    double Speed() const { return speed; }
    bool Stretching() const { return speed < 1.0; }
    // A new song (or the same from another place): the stage starts empty at the speed set.
    void Restart(int sampleRate);
    // Up to frames stretched frames into out (stereo, zero-filled where the song has ended);
    // the count of frames of music in them.
    size_t Produce(float* out, size_t frames, const Pull& pull);

private:
    std::unique_ptr<soundtouch::SoundTouch> touch;
    std::vector<float> chunk;
    double speed = 1.0;
    double nextSpeed = 1.0;
    bool ended = false;
};

} // namespace platform
