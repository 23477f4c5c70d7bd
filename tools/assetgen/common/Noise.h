#pragma once
// Seeded value noise for procedural textures. Coordinates are in lattice cells; a period > 0
// wraps the lattice so the noise tiles seamlessly every `period` cells.
#include <cstdint>

class ValueNoise {
public:
    explicit ValueNoise(std::uint32_t seed, int period = 0) : seed_(seed), period_(period) {}

    // Smoothly interpolated noise in [0, 1].
    float At(float x, float y) const;
    // Sum of `octaves` layers, each twice the frequency and `gain` times the amplitude of the
    // last; normalised to [0, 1]. A tiling noise keeps tiling (the period doubles as well).
    float Fractal(float x, float y, int octaves, float gain = 0.5f) const;

private:
    float Lattice(int x, int y, int period) const; // x, y already wrapped
    float AtPeriod(float x, float y, int period) const;

    std::uint32_t seed_;
    int period_;
};
