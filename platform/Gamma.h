#pragma once
// The gamma ramp of the display under the game window: for each of red, green and blue 256
// entries of 16 bits (the output level, 0 .. 65535, for each input level). Main thread.
#include <array>
#include <cstdint>

namespace platform {

using GammaTable = std::array<uint16_t, 256>;

struct GammaRamp {
    GammaTable red{}, green{}, blue{};
};

// False when no window is open or the display has no adjustable ramp (ramp then untouched).
bool GetWindowGammaRamp(GammaRamp& ramp);
bool SetWindowGammaRamp(const GammaRamp& ramp);

} // namespace platform
