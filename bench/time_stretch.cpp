// The CPU the music's time-stretching stage takes: a minute of stereo music (a chord with a
// beat, as the mixed stems hand it over) through the stage at the practice speeds, timed on
// this thread's CPU clock. Prints milliseconds of CPU per second of the song and per second
// of the stretched music the device plays, and that as a share of one core.
#include "platform/MusicStretch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kSongSeconds = 60.0;
constexpr size_t kDeviceFrames = 1024;

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

} // namespace

int main()
{
    std::printf("time stretch (SoundTouch), %.0f s of stereo music at %d Hz, %zu-frame device buffers\n", kSongSeconds,
                kRate, kDeviceFrames);
    std::printf("%6s  %18s  %22s  %10s\n", "speed", "CPU ms / song s", "CPU ms / played s", "of a core");
    for (const double speed : {0.5, 0.75, 0.9, 0.95}) {
        platform::MusicStretch stretch;
        stretch.SetSpeed(speed);
        stretch.Restart(kRate);
        size_t songFrame = 0;
        const size_t songFrames = static_cast<size_t>(kSongSeconds * kRate);
        const auto pull = [&](float* out, size_t frames) {
            size_t given = 0;
            for (; given < frames && songFrame < songFrames; ++given, ++songFrame) {
                const double t = static_cast<double>(songFrame) / kRate;
                const double beat = std::exp(-8.0 * std::fmod(t, 0.5));
                const float v = static_cast<float>(0.2 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277.2 * t) +
                                                          std::sin(2 * M_PI * 329.6 * t)) * (0.5 + 0.5 * beat));
                out[given * 2] = v;
                out[given * 2 + 1] = v;
            }
            return given;
        };
        // The music itself is made before the clock starts: only the stage is timed.
        std::vector<float> song(songFrames * 2);
        pull(song.data(), songFrames);
        size_t fed = 0;
        const auto feed = [&](float* out, size_t frames) {
            const size_t given = std::min(frames, songFrames - fed);
            std::copy(song.begin() + static_cast<long>(fed * 2), song.begin() + static_cast<long>((fed + given) * 2), out);
            fed += given;
            return given;
        };
        std::vector<float> device(kDeviceFrames * 2);
        size_t played = 0;
        const double before = ThreadCpuSeconds();
        for (;;) {
            const size_t got = stretch.Produce(device.data(), kDeviceFrames, feed);
            played += got;
            if (got < kDeviceFrames)
                break;
        }
        const double cpu = ThreadCpuSeconds() - before;
        const double playedSeconds = static_cast<double>(played) / kRate;
        std::printf("%5.0f%%  %18.3f  %22.3f  %9.2f%%\n", speed * 100.0, 1000.0 * cpu / kSongSeconds,
                    1000.0 * cpu / playedSeconds, 100.0 * cpu / playedSeconds);
    }
    return 0;
}
