#include "platform/MusicStretch.h"

#include <SoundTouch.h>

#include <algorithm>

namespace platform {
namespace {
constexpr size_t kChunkFrames = 1024;
constexpr double kSlowest = 0.5;
constexpr int kSequenceMs = 40;
constexpr int kSeekWindowMs = 15;
constexpr int kOverlapMs = 8;
} // namespace

MusicStretch::MusicStretch() : touch(std::make_unique<soundtouch::SoundTouch>()) {}

MusicStretch::~MusicStretch() = default;

void MusicStretch::Restart(int sampleRate)
{
    speed = std::clamp(nextSpeed, kSlowest, 1.0);
    ended = false;
    touch->clear();
    touch->setChannels(2);
    touch->setSampleRate(static_cast<unsigned>(sampleRate));
    touch->setTempo(speed);
    touch->setPitch(1.0);
    touch->setRate(1.0);
    // Short fixed sequences: the moments of the song land closer to where the clock has them
    // than with the lengths the library picks by speed (within about 5 ms down to 60 %).
    touch->setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
    touch->setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
    touch->setSetting(SETTING_OVERLAP_MS, kOverlapMs);
}

size_t MusicStretch::Produce(float* out, size_t frames, const Pull& pull)
{
    while (touch->numSamples() < frames && !ended) {
        chunk.assign(kChunkFrames * 2, 0.0f);
        const size_t got = pull(chunk.data(), kChunkFrames);
        touch->putSamples(chunk.data(), static_cast<unsigned>(got));
        if (got < kChunkFrames) {
            touch->flush(); // the song's end: what the stage still holds comes out
            ended = true;
        }
    }
    return touch->receiveSamples(out, static_cast<unsigned>(frames));
}

} // namespace platform
