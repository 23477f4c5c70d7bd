/*
 * Finds the control a player pushes by comparing each device state with the one kept at Begin.
 * Begin must come first; Take is then called with fresh states until it gives a binding. Armed
 * flags carry over between calls: a control can be taken only while armed, loses that when
 * something is learnt while it is pushed, and gets it back at rest. TakeKey works on key events
 * alone and keeps no state.
 */
#include "input/ControlLearner.h"

#include <cmath>
#include <cstdlib>

namespace {
bool ButtonDown(const JoystickState& state, int button) { return (state.buttons[button] & 0x80) != 0; }

// How far the axis is from rest, in parts of its span.
float Push(const JoystickState& now, const JoystickState& rest, int axis)
{
    const auto [low, high] = AxisLimits(axis);
    // Divided by the span so that axes of different ranges compare: 16384 away from rest on 0 to
    // 65535 is about 0.25.
    return std::fabs(float(AxisValue(now, axis) - AxisValue(rest, axis))) / float(high - low);
}
} // namespace

void CControlLearner::Begin(const JoystickState& restState)
{
    rest = restState;
    // A button held at the start is unarmed until it is seen released.
    for (int button = 0; button < 128; ++button)
        buttonArmed[button] = !ButtonDown(rest, button);
    for (bool& armed : hatArmed)
        armed = true;
    for (bool& armed : axisArmed)
        armed = true;
}

void CControlLearner::Rearm(const JoystickState& now)
{
    // Only ever arms. An axis must come back under 0.125 of its span, half the share that counts
    // as pushed, so jitter near the limit cannot teach it twice.
    for (int button = 0; button < 128; ++button)
        buttonArmed[button] = buttonArmed[button] || !ButtonDown(now, button);
    for (int hat = 0; hat < 4; ++hat)
        hatArmed[hat] = hatArmed[hat] || now.pov[hat] == rest.pov[hat];
    for (int axis = 0; axis < kProfileAxisCount; ++axis)
        axisArmed[axis] = axisArmed[axis] || Push(now, rest, axis) < kPushedShare / 2;
}

std::optional<ControlBinding> CControlLearner::Take(const JoystickState& now)
{
    Rearm(now);
    std::optional<ControlBinding> taken;
    for (int button = 0; button < 128 && !taken; ++button)
        if (buttonArmed[button] && ButtonDown(now, button))
            taken = ControlBinding::Button(button);
    for (int hat = 0; hat < 4 && !taken; ++hat)
        if (hatArmed[hat] && now.pov[hat] != rest.pov[hat] && now.pov[hat] != kPovCentred)
            taken = ControlBinding::Hat(hat, now.pov[hat]);
    if (!taken) {
        int furthest = -1;
        // The strict comparison keeps the lower axis on a tie.
        for (int axis = 0; axis < kProfileAxisCount; ++axis)
            if (axisArmed[axis] && Push(now, rest, axis) >= kPushedShare &&
                (furthest < 0 || Push(now, rest, axis) > Push(now, rest, furthest)))
                furthest = axis;
        if (furthest >= 0) {
            const auto [low, high] = AxisLimits(furthest);
            const int32_t from = AxisValue(rest, furthest);
            const bool below = AxisValue(now, furthest) < from;
            const int32_t end = below ? low : high;
            // On 0 to 65535, an axis resting at 65535 and pushed down gets 65535 - 32767 = 32768
            // with below set; one resting at 0 and pushed up gets 32767.
            taken = ControlBinding::Axis(furthest, below, from + (end - from) / 2, from);
        }
    }
    if (!taken)
        return std::nullopt;
    // Whatever is pushed now belongs to this input: nothing of it is taken for the next one.
    for (int button = 0; button < 128; ++button)
        buttonArmed[button] = buttonArmed[button] && !ButtonDown(now, button);
    for (int hat = 0; hat < 4; ++hat)
        hatArmed[hat] = hatArmed[hat] && now.pov[hat] == rest.pov[hat];
    for (int axis = 0; axis < kProfileAxisCount; ++axis)
        axisArmed[axis] = axisArmed[axis] && Push(now, rest, axis) < kPushedShare / 2;
    return taken;
}

std::optional<ControlBinding> CControlLearner::TakeKey(const DeviceEvent* events, uint32_t count, const uint8_t* reserved,
                                                       int reservedCount)
{
    for (uint32_t i = 0; i < count; ++i) {
        // Releases are passed over, as are offsets that are 0 or do not fit the key's single byte.
        if ((events[i].data & 0x80) == 0 || events[i].offset == 0 || events[i].offset > 255)
            continue;
        bool isReserved = false;
        for (int r = 0; r < reservedCount; ++r)
            isReserved = isReserved || events[i].offset == reserved[r];
        if (!isReserved)
            return ControlBinding::Key(uint8_t(events[i].offset));
    }
    return std::nullopt;
}
