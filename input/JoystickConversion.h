#pragma once
// Turns a platform joystick sample into the wrapper's JoystickState: axis ranges and dead
// zones, hats as POV values, and the Windows layout of devices that Linux lays out otherwise.
#include "input/QRT_DirectInput.h"

namespace platform {
struct JoystickSample;
}

// An axis's reported range; deadZone in ten-thousandths of the range around its centre,
// which reads as the centre.
struct AxisRange {
    int32_t min = 0;
    int32_t max = 65535;
    int32_t deadZone = 0;
};

constexpr AxisRange kStickAxisRange{-1024, 1024, 1000}; // X and Y

// X, Y, Z, Rx, Ry, Rz, slider 0, slider 1.
constexpr int kConvertedAxisCount = 8;
using AxisRanges = AxisRange[kConvertedAxisCount];

enum class JoystickLayout {
    Native,       // the device's axes in order X, Y, Z, Rx, Ry, Rz, sliders
    SplitTriggers // Linux's Xbox 360 layout: X, Y, left trigger, Rx, Ry, right trigger
};

// SplitTriggers for the guitar reporting six axes or more, Native otherwise.
JoystickLayout LayoutFor(uint16_t vendorId, uint16_t productId, int axisCount);

// raw is -32768..32767, the device's full travel.
int32_t ScaleAxis(int16_t raw, const AxisRange& range);
uint32_t PovFromHat(uint8_t hat);

// A device that has gone, and the controls a device lacks, read at rest: buttons up, axes
// at the centre of their range, hats centred.
JoystickState RestState(const AxisRanges& ranges);
// In SplitTriggers the two trigger axes become the one Z axis that Windows reports for
// such devices (the left trigger raises it, the right lowers it) and Rz is absent.
JoystickState ConvertSample(const platform::JoystickSample& sample, JoystickLayout layout, const AxisRanges& ranges);
