/*
 * Renders single notes sample by sample into fresh buffers, either from a damped delay line or
 * from oscillators and filtered noise under decay envelopes. PowerChord layers the plucked string
 * and distorts the sum. Voices that use noise or random phases advance the caller's Random, so the
 * order in which notes are rendered affects their sound. Sustained voices append their release
 * after the requested seconds, which makes the buffers longer than the note.
 */
#include "audio/Instruments.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

constexpr float kReleaseSeconds = 0.06f;

// Loop gain that makes a string of this frequency fall by 60 dB in `seconds`, compensating
// the averaging filter's loss at the fundamental.
float LoopGain(float frequency, float seconds)
{
    // A fall of 60 dB is a factor of 10^-3, spread over seconds * frequency trips round the loop:
    // 100 Hz over 1 s gives 10^-0.03 = 0.933 a trip.
    const float perPeriod = std::pow(10.0f, -3.0f / (std::max(seconds, 0.01f) * frequency));
    const float filterGain = std::cos(kPi * frequency / kSampleRate);
    // The cap keeps the loop gain below 1, as the compensation can push it over: 880 Hz over 6 s
    // would give 1.0007, and the lowest components, which the averaging filter hardly damps, would
    // grow.
    return std::min(perPeriod / filterGain, 0.99995f);
}

} // namespace

Samples Pluck(float frequency, float seconds, float velocity, float decaySeconds, float brightness, Random& random)
{
    // Total loop delay = integer delay + 0.5 (averaging filter) + allpass fraction.
    const float period = kSampleRate / frequency;
    // For 440 Hz the period is 100.227 samples: delay 99, fraction 0.727 and an allpass
    // coefficient of 0.158.
    int delay = static_cast<int>(period - 0.5f);
    float fraction = period - 0.5f - delay;
    // A fraction near 0 would put the allpass coefficient near 1, where the filter rings for long.
    // Borrowing a sample keeps the total delay and moves the fraction into 0.1..1.1.
    if (fraction < 0.1f) {
        --delay;
        fraction += 1.0f;
    }
    const float allpass = (1.0f - fraction) / (1.0f + fraction);

    // Excitation: low-passed noise with a pick-position notch (difference of delayed copies).
    Samples line(delay);
    Lowpass pick(800.0f + 7000.0f * brightness);
    for (float& s : line)
        s = pick.Process(random.Bipolar());
    const int pickOffset = std::max(1, static_cast<int>(delay * 0.13f));
    Samples shaped(delay);
    for (int i = 0; i < delay; ++i)
        shaped[i] = line[i] - (i >= pickOffset ? line[i - pickOffset] : 0.0f);
    // The averaging filter passes a constant offset without loss, so an offset left in the burst
    // would circulate as long as the string rings.
    float mean = 0.0f;
    for (float s : shaped)
        mean += s / delay;
    for (int i = 0; i < delay; ++i)
        line[i] = (shaped[i] - mean) * velocity;

    const int sounding = ToSamples(seconds);
    const int total = sounding + ToSamples(kReleaseSeconds);
    const float ringGain = LoopGain(frequency, decaySeconds);
    // Aims for 60 dB in 20 ms, a third of the release, so the string has died away before the
    // buffer ends and the cut makes no click.
    const float releaseGain = LoopGain(frequency, kReleaseSeconds / 3.0f);
    Samples out(total);
    float previous = 0.0f, allpassIn = 0.0f, allpassOut = 0.0f;
    int index = 0;
    // Each pass reads the oldest sample, filters it and writes it back to the same slot, where it
    // is heard again one trip later. The output is taken before the filters, so the pick sounds
    // from sample 0.
    for (int n = 0; n < total; ++n) {
        const float sample = line[index];
        out[n] = sample;
        const float averaged = 0.5f * (sample + previous);
        previous = sample;
        allpassOut = allpass * averaged + allpassIn - allpass * allpassOut;
        allpassIn = averaged;
        line[index] = (n < sounding ? ringGain : releaseGain) * allpassOut;
        if (++index == delay)
            index = 0;
    }
    return out;
}

Samples Bass(float frequency, float seconds, float velocity)
{
    // Higher harmonics start weaker and die sooner, so the tone opens bright and turns round.
    // Together they can reach 1.77 times the velocity.
    static const float amplitudes[] = {1.0f, 0.45f, 0.22f, 0.1f};
    static const float decays[] = {1.4f, 0.6f, 0.3f, 0.15f};
    const int sounding = ToSamples(seconds);
    const int total = sounding + ToSamples(0.04);
    Samples out(total);
    for (int n = 0; n < total; ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        float s = 0.0f;
        for (int h = 0; h < 4; ++h)
            s += amplitudes[h] * Decay(t, decays[h]) * std::sin(2.0f * kPi * frequency * (h + 1) * t);
        // Fades linearly over the last 40 ms, since the harmonics may still be sounding when the
        // note ends.
        const float release = n < sounding ? 1.0f : 1.0f - static_cast<float>(n - sounding) / (total - sounding);
        out[n] = s * velocity * Attack(t, 0.004f) * release;
    }
    return out;
}

Samples PowerChord(const std::vector<int>& pitches, float seconds, float velocity, bool muted, float drive,
                   Random& random)
{
    const float ring = muted ? 0.12f : 2.5f;
    const float length = muted ? std::min(seconds, 0.2f) : seconds;
    Samples sum;
    for (int pitch : pitches) {
        // Strings are plucked at a fixed 0.6, so the note's velocity changes the loudness and
        // leaves the amount of distortion alone.
        const Samples string = Pluck(NoteFrequency(static_cast<float>(pitch)), length, 0.6f, ring, muted ? 0.3f : 0.7f, random);
        sum.resize(std::max(sum.size(), string.size()));
        MixInto(sum, string, 0);
    }
    const float amount = 1.0f + drive * 10.0f;
    // Scales the curve so that an input of 0.5 comes out as 1 at any drive: drive 0 needs a factor
    // of 2.16, drive 0.5 only 1.005.
    const float makeUp = 1.0f / std::tanh(amount * 0.5f);
    Lowpass tone(muted ? 1800.0f : 3200.0f);
    // The strings are distorted as a sum, which gives the chord its growl, and the low-pass comes
    // afterwards to tame the harmonics that tanh adds.
    for (float& s : sum)
        s = tone.Process(std::tanh(s * amount) * makeUp) * velocity * 0.5f;
    return sum;
}

Samples Pad(const std::vector<int>& pitches, float seconds, float velocity, Random& random)
{
    // Short pads still reach full level: 0.5 s gets an attack of 0.2 s, and the full 0.35 s
    // applies from 0.875 s on.
    const float attack = std::min(0.35f, seconds * 0.4f);
    const float release = 0.6f;
    const int sounding = ToSamples(seconds);
    const int total = sounding + ToSamples(release);
    Samples out(total);
    for (int pitch : pitches) {
        // Two saws 7 cents either side of the pitch beat slowly against each other.
        for (float detune : {-0.07f, 0.07f}) {
            const float frequency = NoteFrequency(pitch + detune);
            // Random start phases keep the oscillators from lining their edges up at the onset.
            float phase = random.Uniform();
            // Filter state belongs to one oscillator, so the pair is made anew for each; two in a
            // row give a steeper slope.
            Lowpass first(1400.0f), second(1400.0f);
            for (int n = 0; n < total; ++n) {
                phase += frequency / kSampleRate;
                // Wrapping to 0..1 keeps the float phase precise over long notes.
                phase -= std::floor(phase);
                out[n] += second.Process(first.Process(2.0f * phase - 1.0f));
            }
        }
    }
    // Level falls with the square root of the number of pitches, so four play at half gain; the
    // floor of 1 avoids dividing by zero for an empty list.
    const float gain = velocity * 0.5f / std::sqrt(static_cast<float>(std::max<size_t>(pitches.size(), 1)));
    for (int n = 0; n < total; ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        const float fade = n < sounding ? 1.0f : 1.0f - static_cast<float>(n - sounding) / (total - sounding);
        out[n] *= gain * Attack(t, attack) * fade * fade;
    }
    return out;
}

Samples DrumHit(Drum drum, float velocity, Random& random)
{
    auto make = [](float seconds) { return Samples(ToSamples(seconds)); };
    Samples out;
    switch (drum) {
    case Drum::Kick: {
        out = make(0.45f);
        float phase = 0.0f;
        for (size_t n = 0; n < out.size(); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            // The pitch drops from 155 Hz towards 45 Hz, so phase is summed step by step; sin(2 *
            // pi * f * t) with a moving f would bend the pitch wrongly.
            phase += 2.0f * kPi * (45.0f + 110.0f * Decay(t, 0.035f)) / kSampleRate;
            // Four milliseconds of fading noise give the beater's attack.
            const float click = t < 0.004f ? random.Bipolar() * 0.3f * (1.0f - t / 0.004f) : 0.0f;
            out[n] = std::sin(phase) * Decay(t, 0.18f) * Attack(t, 0.001f) + click;
        }
        break;
    }
    case Drum::Snare: {
        out = make(0.25f);
        Highpass bright(1800.0f);
        for (size_t n = 0; n < out.size(); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            const float tone = std::sin(2.0f * kPi * 185.0f * t) * Decay(t, 0.05f);
            const float rattle = bright.Process(random.Bipolar()) * Decay(t, 0.06f);
            out[n] = 0.6f * tone + 0.8f * rattle;
        }
        break;
    }
    case Drum::Hat:
    case Drum::OpenHat:
    case Drum::Crash: {
        const float tau = drum == Drum::Hat ? 0.025f : drum == Drum::OpenHat ? 0.15f : 0.7f;
        // Six time constants bring the decay to e^-6 = 0.0025 before the buffer ends: 0.15 s for
        // the hat, 4.2 s for the crash.
        out = make(tau * 6.0f);
        Highpass air(drum == Drum::Crash ? 4000.0f : 7000.0f);
        for (size_t n = 0; n < out.size(); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            out[n] = air.Process(random.Bipolar()) * Decay(t, tau);
        }
        break;
    }
    case Drum::Tom: {
        // A hand drum: a low thump with a little skin noise.
        out = make(0.4f);
        float phase = 0.0f;
        Lowpass skin(900.0f);
        for (size_t n = 0; n < out.size(); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            phase += 2.0f * kPi * (90.0f + 40.0f * Decay(t, 0.05f)) / kSampleRate;
            out[n] = std::sin(phase) * Decay(t, 0.12f) + 0.3f * skin.Process(random.Bipolar()) * Decay(t, 0.03f);
        }
        break;
    }
    case Drum::Shaker: {
        out = make(0.09f);
        Bandpass band(6500.0f, 1.5f);
        for (size_t n = 0; n < out.size(); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            // The 12 ms rise softens the onset, as grains need a moment to gather, unlike a struck
            // drum.
            const float envelope = Attack(t, 0.012f) * Decay(t, 0.025f);
            out[n] = band.Process(random.Bipolar()) * envelope * 2.0f;
        }
        break;
    }
    }
    for (float& s : out)
        s *= velocity;
    return out;
}

} // namespace audio
