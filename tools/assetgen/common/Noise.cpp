/*
 * Computes repeatable noise by hashing lattice corners with the seed and blending the four corners
 * around a point. At makes one such lookup, while Fractal adds up several at rising frequency. No
 * state changes between calls, so equal seeds and coordinates give equal values.
 */
#include "common/Noise.h"

#include <cmath>

namespace {
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// A period of 0 or less leaves the lattice unbounded. The second % brings negative cells into
// range: -1 with period 4 gives 3.
int Wrap(int value, int period) { return period > 0 ? ((value % period) + period) % period : value; }
} // namespace

float ValueNoise::Lattice(int x, int y, int) const
{
    // Unsigned arithmetic keeps overflow and negative coordinates well defined.
    std::uint32_t h = seed_ + static_cast<std::uint32_t>(x) * 0x8DA6B343u + static_cast<std::uint32_t>(y) * 0xD8163841u;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= h >> 12;
    // Takes 24 bits, which a float holds exactly, and divides by the largest such value, so both 0
    // and 1 can occur.
    return static_cast<float>(h & 0xFFFFFFu) * (1.0f / 16777215.0f);
}

float ValueNoise::AtPeriod(float x, float y, int period) const
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = Smooth(x - fx);
    const float ty = Smooth(y - fy);
    // Both corners are wrapped separately: with period 4, cell 3 has corner 0 on its right, so the
    // edges meet.
    const int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
    const int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
    const float a = Lattice(x0, y0, period);
    const float b = Lattice(x1, y0, period);
    const float c = Lattice(x0, y1, period);
    const float d = Lattice(x1, y1, period);
    const float top = a + (b - a) * tx;
    return top + ((c + (d - c) * tx) - top) * ty;
}

float ValueNoise::At(float x, float y) const { return AtPeriod(x, y, period_); }

float ValueNoise::Fractal(float x, float y, int octaves, float gain) const
{
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    int period = period_;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * AtPeriod(x, y, period);
        total += amplitude;
        amplitude *= gain;
        // Each octave doubles the frequency (and the period) and is shifted by whole cells so
        // lattice points do not line up.
        x = x * 2.0f + 17.0f;
        y = y * 2.0f + 31.0f;
        period *= 2;
    }
    // Divides by the sum of the amplitudes, 1.75 for three octaves at gain 0.5. At least one
    // octave is needed, or total is 0.
    return sum / total;
}
