/*
 * Filters keep their past samples between calls, so one object serves one signal fed in time
 * order; the sample helpers change their buffers in place.
 */
#include "audio/Dsp.h"

#include <algorithm>

namespace audio {

void Bandpass::Set(float centre, float q)
{
    const float w = 2.0f * kPi * centre / kSampleRate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    // Dividing by a0 here saves Process a division, and this band-pass has no x1 coefficient, so
    // Process reads only x and x2.
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0f * std::cos(w) / a0;
    a2 = (1.0f - alpha) / a0;
}

float Bandpass::Process(float x)
{
    const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

float SoftLimit(float x)
{
    constexpr float knee = 0.8f;
    const float magnitude = std::fabs(x);
    if (magnitude <= knee)
        return x;
    // The curve leaves the knee with slope 1, so there is no corner: an input of 1.0 gives 0.8 +
    // 0.2 * tanh(1) = 0.952.
    const float limited = knee + (1.0f - knee) * std::tanh((magnitude - knee) / (1.0f - knee));
    return x < 0 ? -limited : limited;
}

void NormalizePeak(Samples& samples, float peak)
{
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f)
        return;
    const float gain = peak / loudest;
    for (float& s : samples)
        s *= gain;
}

void MixInto(Samples& target, const Samples& source, int offset, float gain)
{
    const int end = std::min<int>(static_cast<int>(target.size()), offset + static_cast<int>(source.size()));
    // A negative offset drops the source samples that fall before the target's start.
    for (int i = std::max(offset, 0); i < end; ++i)
        target[i] += gain * source[i - offset];
}

void WrapForLoop(Samples& samples, int overlap)
{
    const int size = static_cast<int>(samples.size());
    overlap = std::min(overlap, size / 2);
    const int loopLength = size - overlap;
    for (int i = 0; i < overlap; ++i) {
        // Equal-power crossfade: the tail fades out over the start as the start fades in.
        const float phase = (i + 0.5f) / overlap * 0.5f * kPi;
        // With 1000 samples and an overlap of 100, sample 900 fades over sample 0, so playback
        // runs from 899 into almost the old 900.
        samples[i] = samples[i] * std::sin(phase) + samples[loopLength + i] * std::cos(phase);
    }
    samples.resize(loopLength);
}

} // namespace audio
