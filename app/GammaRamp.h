#pragma once
// Display brightness: the window's gamma ramp is a linear ramp scaled by a factor 0..2
// (1 is the identity). The menus set the identity when they start and again when they shut
// down; RestoreGammaAtExit puts it back at any normal end of the process. A display that
// refuses the ramp keeps its own. Main thread.
#include "platform/Gamma.h"

class CGammaRamp {
public:
    static constexpr float kMinBrightness = 0.0f;
    static constexpr float kMaxBrightness = 2.0f;

    static CGammaRamp& Instance();

    // Entry i of every channel: min(i * factor, 255) truncated, in the high byte.
    static platform::GammaTable BuildTable(float factor);

    // Takes the game window's ramp over and sets the identity; brightness 1.
    void Init();
    float GetBrightness() const { return brightness; }
    // Clamps the factor to 0..2 and applies its ramp.
    void SetBrightness(float factor);
    // Sets the identity ramp and lets the window's ramp go until the next Init.
    void Restore();
    // The ramp last built (what the display shows when it accepts ramps).
    const platform::GammaRamp& Ramp() const { return ramp; }
    // Between Init and Restore.
    bool HoldsWindow() const { return holdsWindow; }

private:
    CGammaRamp() = default;
    void Apply(float factor);

    platform::GammaRamp ramp;
    float brightness = 1.0f;
    float restoreBrightness = 1.0f;
    bool holdsWindow = false;
};

// The identity ramp again if the game changed it and has not restored it; call before the
// window closes at the end of the process.
void RestoreGammaAtExit();
