/*
 * Renders a voice sample by sample: a falling saw mixed with noise is roughened at half the pitch,
 * then passed through three formant filters side by side. The contour sets pitch, vowel and
 * loudness, and is asked again at each block, starting with the first sample.
 */
#include "audio/effects/Voice.h"

#include <cmath>

namespace audio {

Vowel Blend(const Vowel& from, const Vowel& to, float a)
{
    return {from.f1 + (to.f1 - from.f1) * a, from.f2 + (to.f2 - from.f2) * a, from.f3 + (to.f3 - from.f3) * a};
}

Samples SpeakVoice(float seconds, const std::function<VoiceFrame(float t)>& contour, Random& random)
{
    constexpr int kBlock = 64;
    const int total = ToSamples(seconds);
    Samples out(total);
    Bandpass formants[3];
    Lowpass soften(3500.0f);
    float phase = 0.0f, subPhase = 0.0f, jitter = 1.0f, shimmer = 1.0f;
    VoiceFrame frame;
    for (int n = 0; n < total; ++n) {
        if (n % kBlock == 0) {
            frame = contour(static_cast<float>(n) / kSampleRate);
            // Dividing the centre by a fixed width makes the filter sharper as the formant rises:
            // 800 Hz gives 8.9, 300 Hz gives 3.3.
            formants[0].Set(frame.vowel.f1, frame.vowel.f1 / 90.0f);
            formants[1].Set(frame.vowel.f2, frame.vowel.f2 / 110.0f);
            formants[2].Set(frame.vowel.f3, frame.vowel.f3 / 160.0f);
        }
        phase += frame.pitch * jitter / kSampleRate;
        // New irregularities are drawn only as a period ends, so pitch and level stay steady
        // within it.
        if (phase >= 1.0f) {
            phase -= 1.0f;
            // Each glottal period is a little irregular, more so in a rough voice.
            jitter = 1.0f + random.Bipolar() * (0.01f + 0.04f * frame.growl);
            shimmer = 1.0f + random.Bipolar() * (0.05f + 0.3f * frame.growl);
        }
        subPhase += 0.5f * frame.pitch / kSampleRate;
        subPhase -= std::floor(subPhase);
        const float buzz = soften.Process(1.0f - 2.0f * phase) * shimmer;
        // The factor dips to 1 - 0.6 growl once in two periods: with growl 0.9 it moves between
        // 0.46 and 1.
        const float rough = 1.0f - frame.growl * 0.6f * (0.5f + 0.5f * std::sin(2.0f * kPi * subPhase));
        const float source = (buzz * (1.0f - frame.breath) + random.Bipolar() * frame.breath) * rough;
        const float voiced = formants[0].Process(source) + 0.6f * formants[1].Process(source) +
                             0.3f * formants[2].Process(source);
        out[n] = voiced * frame.amplitude;
    }
    return out;
}

} // namespace audio
