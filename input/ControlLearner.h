#pragma once
// Learns a control from the first input that changes on a device, for the Controls page:
// a button pressed, a hat moved, or an axis pushed well away from the value it rested at
// when learning began (so a tilt or trigger axis that rests at one end of its travel is
// learnt as pushed towards the other end). A control that is still held from the last one
// learnt is not taken again until it has gone back to rest.
#include "input/ControllerProfile.h"

#include <optional>

class CControlLearner {
public:
    // An axis counts as pushed this far from its rest, in parts of its whole span, and as
    // back at rest within half of that.
    static constexpr float kPushedShare = 0.25f;

    // Takes rest as the device's resting state; what is held in it is not taken until released.
    void Begin(const JoystickState& rest);
    // The control newly pushed in now, if any: a button (the lowest first), else a hat, else
    // the axis pushed furthest. A learnt axis counts from halfway between its rest and the
    // end it was pushed towards.
    std::optional<ControlBinding> Take(const JoystickState& now);
    // The first key pressed among a frame's keyboard events, leaving out the reserved keys.
    static std::optional<ControlBinding> TakeKey(const DeviceEvent* events, uint32_t count, const uint8_t* reserved,
                                                 int reservedCount);

private:
    void Rearm(const JoystickState& now);

    JoystickState rest;
    bool buttonArmed[128] = {};
    bool hatArmed[4] = {};
    bool axisArmed[kProfileAxisCount] = {};
};
