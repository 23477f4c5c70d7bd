#pragma once
// A mono 16-bit PCM wav file of a sine tone.
#include "media/FixtureFiles.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace fixtures {

inline Bytes SineWav(double seconds, double frequency, double amplitude, int rate = 22050)
{
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    Bytes b(44 + samples * 2);
    std::memcpy(&b[0], "RIFF", 4);
    PutU32(b, 4, 36 + samples * 2);
    std::memcpy(&b[8], "WAVEfmt ", 8);
    PutU32(b, 16, 16);
    PutU16(b, 20, 1); // PCM
    PutU16(b, 22, 1); // mono
    PutU32(b, 24, static_cast<uint32_t>(rate));
    PutU32(b, 28, static_cast<uint32_t>(rate) * 2);
    PutU16(b, 32, 2);
    PutU16(b, 34, 16);
    std::memcpy(&b[36], "data", 4);
    PutU32(b, 40, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        const double value = amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / rate);
        PutU16(b, 44 + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value))));
    }
    return b;
}

} // namespace fixtures
