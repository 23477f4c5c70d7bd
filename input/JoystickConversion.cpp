/*
 * Turns one raw joystick sample into the state that bindings are tested against. ConvertSample
 * starts from RestState, so what the device lacks stays at rest, then writes the sample's axes,
 * hats and buttons over it. The split trigger layout replaces Z and Rz after the plain axis pass.
 * Nothing is kept between calls.
 */
#include "input/JoystickConversion.h"

#include "input/GuitarIds.h"
#include "platform/InputDevices.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kFullTravel = 65535; // raw -32768..32767
constexpr int kAxisZ = 2;
constexpr int kAxisRz = 5;

int32_t* AxisSlots(JoystickState& state, int index)
{
    int32_t* slots[kConvertedAxisCount] = {&state.x, &state.y, &state.z, &state.rx, &state.ry, &state.rz, &state.sliders[0], &state.sliders[1]};
    return slots[index];
}

int32_t Centre(const AxisRange& range) { return range.min + (range.max - range.min) / 2; }
} // namespace

// Six axes are the least that reach Rz at index 5, which ConvertSample reads in the split layout.
JoystickLayout LayoutFor(uint16_t vendorId, uint16_t productId, int axisCount)
{
    const bool guitar = vendorId == kGuitarVendorId && productId == kGuitarProductId;
    return guitar && axisCount >= 6 ? JoystickLayout::SplitTriggers : JoystickLayout::Native;
}

int32_t ScaleAxis(int16_t raw, const AxisRange& range)
{
    // 64 bits, since position * span reaches 65535 * 65535 on a full range, more than 32 bits
    // signed can hold.
    const int64_t span = int64_t(range.max) - range.min;
    const int64_t position = int64_t(raw) + 32768; // 0..65535
    if (range.deadZone <= 0)
        return int32_t(range.min + position * span / kFullTravel);

    // Inside the dead zone the axis reads its centre; outside, the rest of the travel is
    // stretched over the whole range.
    const double halfTravel = kFullTravel / 2.0;
    const double offset = (double(position) - halfTravel) / halfTravel; // -1..1
    const double zone = std::min(range.deadZone, 10000) / 10000.0;
    // A zone of 1.0 catches every offset, so the division below never sees a zero divisor.
    if (std::fabs(offset) <= zone)
        return Centre(range);
    // With the X range and its dead zone of 1000, raw 16384 is offset 0.5; (0.5 - 0.1) / 0.9 is
    // 0.444, which lands on 455.
    const double stretched = std::copysign((std::fabs(offset) - zone) / (1.0 - zone), offset);
    return int32_t(std::lround(range.min + (stretched + 1.0) / 2.0 * double(span)));
}

uint32_t PovFromHat(uint8_t hat)
{
    switch (hat) {
    case platform::kHatUp: return 0;
    case platform::kHatUp | platform::kHatRight: return 4500;
    case platform::kHatRight: return 9000;
    case platform::kHatDown | platform::kHatRight: return 13500;
    case platform::kHatDown: return 18000;
    case platform::kHatDown | platform::kHatLeft: return 22500;
    case platform::kHatLeft: return 27000;
    case platform::kHatUp | platform::kHatLeft: return 31500;
    default: return kPovCentred;
    }
}

JoystickState RestState(const AxisRanges& ranges)
{
    JoystickState state;
    for (int axis = 0; axis < kConvertedAxisCount; ++axis)
        *AxisSlots(state, axis) = Centre(ranges[axis]);
    // A POV of 0 means up, so centred has to be written explicitly.
    std::fill(std::begin(state.pov), std::end(state.pov), kPovCentred);
    return state;
}

JoystickState ConvertSample(const platform::JoystickSample& sample, JoystickLayout layout, const AxisRanges& ranges)
{
    JoystickState state = RestState(ranges);
    const int axisCount = std::min(sample.axisCount, kConvertedAxisCount);
    for (int axis = 0; axis < axisCount; ++axis)
        *AxisSlots(state, axis) = ScaleAxis(sample.axes[axis], ranges[axis]);
    if (layout == JoystickLayout::SplitTriggers) {
        // Left pulled and right released gives (32767 + 32768) / 2 = 32767, the top of Z; equal
        // pulls cancel to 0. Halving keeps the difference within 16 bits.
        const auto combined = int16_t((int(sample.axes[kAxisZ]) - sample.axes[kAxisRz]) / 2);
        state.z = ScaleAxis(combined, ranges[kAxisZ]);
        state.rz = Centre(ranges[kAxisRz]);
    }
    for (int hat = 0; hat < sample.hatCount; ++hat)
        state.pov[hat] = PovFromHat(sample.hats[hat]);
    for (int button = 0; button < sample.buttonCount; ++button)
        state.buttons[button] = sample.buttons[button] ? 0x80 : 0;
    return state;
}
