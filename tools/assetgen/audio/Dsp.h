#pragma once
// Small building blocks of the synthesiser and the sound effects: a seeded random source
// that gives the same numbers on every machine, one-pole and biquad filters, and helpers
// for envelopes. Everything works on float samples at kSampleRate.
#include <cmath>
#include <cstdint>
#include <vector>

namespace audio {

constexpr int kSampleRate = 44100;
constexpr float kPi = 3.14159265358979f;

using Samples = std::vector<float>;

// Seconds to a whole number of samples.
inline int ToSamples(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

// MIDI note number to frequency (A4 = 69 = 440 Hz).
inline float NoteFrequency(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

// xorshift64*: deterministic across compilers and standard libraries, unlike <random>'s
// distributions.
class Random {
public:
    explicit Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    float Uniform() { return static_cast<float>(Next() >> 40) / 16777216.0f; } // [0, 1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }                       // [-1, 1)
    float Range(float low, float high) { return low + (high - low) * Uniform(); }

private:
    uint64_t state;
};

// One-pole low-pass; cutoff in Hz.
class Lowpass {
public:
    explicit Lowpass(float cutoff = 1000.0f) { SetCutoff(cutoff); }
    void SetCutoff(float cutoff) { coefficient = 1.0f - std::exp(-2.0f * kPi * cutoff / kSampleRate); }
    float Process(float x) { return state += coefficient * (x - state); }

private:
    float coefficient = 0.0f;
    float state = 0.0f;
};

// One-pole high-pass (input minus its low-pass).
class Highpass {
public:
    explicit Highpass(float cutoff = 100.0f) : low(cutoff) {}
    void SetCutoff(float cutoff) { low.SetCutoff(cutoff); }
    float Process(float x) { return x - low.Process(x); }

private:
    Lowpass low;
};

// Biquad band-pass with constant peak gain; used for formants and noise bands.
class Bandpass {
public:
    Bandpass(float centre = 1000.0f, float q = 1.0f) { Set(centre, q); }
    void Set(float centre, float q);
    float Process(float x);

private:
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// exp(-t / tau) for t >= 0.
inline float Decay(float t, float tau) { return std::exp(-t / tau); }

// Linear ramp from 0 at t = 0 to 1 at t = attack, then 1.
inline float Attack(float t, float attack) { return t >= attack ? 1.0f : t / attack; }

// Soft limiter: unchanged below the knee, approaches 1 smoothly above it.
float SoftLimit(float x);

// Scales the samples so that the loudest one has the given peak.
void NormalizePeak(Samples& samples, float peak);

// Adds source into target starting at sample offset, scaled by gain (clipped to target's end).
void MixInto(Samples& target, const Samples& source, int offset, float gain = 1.0f);

// Makes the samples loop without a click: the last `overlap` samples are faded over the first
// ones and removed, so playing the result again and again is seamless.
void WrapForLoop(Samples& samples, int overlap);

} // namespace audio
