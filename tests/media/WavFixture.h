/*
 * Builds complete wav files in memory, for tests that need sound of a known shape. The two
 * generators only fill a vector of samples. PcmWav then puts the 44-byte header in front and
 * returns the whole file as bytes.
 */
#pragma once
// Mono 16-bit PCM wav files: a sine tone, or silence with short clicks at given times.
#include "media/FixtureFiles.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fixtures {

inline Bytes PcmWav(const std::vector<int16_t>& samples, int rate)
{
    const uint32_t count = static_cast<uint32_t>(samples.size());
    Bytes b(44 + count * 2);
    std::memcpy(&b[0], "RIFF", 4);
    // This size leaves out the first 8 bytes of the file: 100 samples make 244 bytes and a value
    // of 236.
    PutU32(b, 4, 36 + count * 2);
    std::memcpy(&b[8], "WAVEfmt ", 8);
    PutU32(b, 16, 16);
    PutU16(b, 20, 1); // PCM
    PutU16(b, 22, 1); // mono
    PutU32(b, 24, static_cast<uint32_t>(rate));
    PutU32(b, 28, static_cast<uint32_t>(rate) * 2);
    PutU16(b, 32, 2);
    PutU16(b, 34, 16);
    std::memcpy(&b[36], "data", 4);
    PutU32(b, 40, count * 2);
    for (uint32_t i = 0; i < count; ++i)
        PutU16(b, 44 + 2 * i, static_cast<uint16_t>(samples[i]));
    return b;
}

inline Bytes SineWav(double seconds, double frequency, double amplitude, int rate = 22050)
{
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    // amplitude is a fraction of full scale and must not pass 1, or the value no longer fits in 16
    // bits.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / rate)));
    return PcmWav(samples, rate);
}

// Silence with a 3 ms burst of 2 kHz starting exactly at each click time (seconds).
inline Bytes ClickWav(double seconds, const std::vector<double>& clicks, int rate = 44100)
{
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (const double click : clicks) {
        const size_t first = static_cast<size_t>(std::lround(click * rate));
        // At 44100 the burst is 132 samples, cut short at the end of the file; the half-sample
        // shift makes its first sample 2272 instead of 0.
        for (size_t i = 0; i < static_cast<size_t>(0.003 * rate) && first + i < samples.size(); ++i)
            samples[first + i] = static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * M_PI * 2000.0 * (i + 0.5) / rate)));
    }
    return PcmWav(samples, rate);
}

} // namespace fixtures
