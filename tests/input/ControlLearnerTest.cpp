// Learning a control from the first input that changes on a device.
#include "input/ControlLearner.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using B = ControlBinding;

// A reading with one button held and the rest of the device untouched; 0x80 is the value a held
// button has in the state.
JoystickState Pressed(int button)
{
    JoystickState state;
    state.buttons[button] = 0x80;
    return state;
}

TEST(ControlLearner, EachKindIsLearntFromItsRestAsItWasPushed)
{
    struct Case {
        const char* what;
        std::function<void(JoystickState&)> rest, push;
        std::optional<ControlBinding> learnt;
    };
    const auto none = [](JoystickState&) {};
    // A learnt axis gets its threshold half way between its rest and the end it was pushed
    // towards, not at the pushed value: a tilt from 0 to 60000 gives 65535 / 2 = 32767, and a
    // stick at 0 pushed up to -1024 gives -512.
    const Case cases[] = {
        {"nothing moves", none, none, std::nullopt},
        {"a button", none, [](JoystickState& s) { s.buttons[9] = 0x80; }, B::Button(9)},
        {"the hat down", none, [](JoystickState& s) { s.pov[0] = 18000; }, B::Hat(0, 18000)},
        {"a centred stick pushed up", none, [](JoystickState& s) { s.y = -1024; }, B::Axis(1, true, -512, 0)},
        {"a tilt resting at its low end, tilted", [](JoystickState& s) { s.rz = 0; }, [](JoystickState& s) { s.rz = 60000; },
         B::Axis(5, false, 32767, 0)},
        {"a trigger resting at its high end, pulled", [](JoystickState& s) { s.z = 65535; },
         [](JoystickState& s) { s.z = 10000; }, B::Axis(2, true, 32768, 65535)},
        {"an axis that only trembles", [](JoystickState& s) { s.rx = 30000; }, [](JoystickState& s) { s.rx = 40000; },
         std::nullopt},
        {"a button before an axis in the same read", none,
         [](JoystickState& s) { s.z = 0; s.buttons[3] = 0x80; }, B::Button(3)},
        {"the axis pushed furthest", none, [](JoystickState& s) { s.z = 10000; s.ry = 0; }, B::Axis(4, true, 16384, 32767)},
    };
    for (const Case& c : cases) {
        JoystickState rest;
        c.rest(rest);
        CControlLearner learner;
        learner.Begin(rest);
        // The push is laid over a copy of the rest, so only what the case changes differs from
        // what Begin saw.
        JoystickState now = rest;
        c.push(now);
        EXPECT_EQ(learner.Take(now), c.learnt) << c.what;
    }
}

TEST(ControlLearner, AControlStillHeldIsTakenAgainOnlyAfterItWasLetGo)
{
    CControlLearner learner;
    learner.Begin(Pressed(0)); // held when learning began (the press that chose the device)
    EXPECT_FALSE(learner.Take(Pressed(0)));
    // This read with nothing held frees button 0, so the same press counts on the next line.
    EXPECT_FALSE(learner.Take(JoystickState{}));
    EXPECT_EQ(learner.Take(Pressed(0)), B::Button(0));

    JoystickState pair;
    pair.buttons[1] = pair.buttons[2] = 0x80;
    EXPECT_EQ(learner.Take(pair), B::Button(1)) << "the lower of two pressed together";
    EXPECT_FALSE(learner.Take(pair)) << "button 2 came with it";
    EXPECT_FALSE(learner.Take(JoystickState{}));
    EXPECT_EQ(learner.Take(Pressed(2)), B::Button(2));

    JoystickState tilted;
    tilted.rz = 0;
    CControlLearner tilt;
    JoystickState rest;
    rest.rz = 0;
    tilt.Begin(rest);
    tilted.rz = 65535;
    EXPECT_TRUE(tilt.Take(tilted));
    tilted.rz = 40000; // still well tilted: not taken again
    EXPECT_FALSE(tilt.Take(tilted));
    // From 40000 back to 65535 is no new push, since 40000 is still past the 32767 threshold and
    // the axis has not been back at its rest.
    tilted.rz = 65535;
    EXPECT_FALSE(tilt.Take(tilted));
    EXPECT_FALSE(tilt.Take(rest));
    EXPECT_EQ(tilt.Take(tilted), B::Axis(5, false, 32767, 0)) << "back at rest, then tilted again";
}

TEST(ControlLearner, TheFirstKeyPressedIsLearntButNotTheReservedOnes)
{
    const uint8_t reserved[] = {DIK_ESCAPE, DIK_TAB};
    // The second value tells a press, 0x80, from a release, 0. The list is taken in order, passing
    // over J's release and the reserved Tab, so K wins over the later L.
    const DeviceEvent events[] = {{DIK_J, 0, 0, 1, 0}, {DIK_TAB, 0x80, 0, 2, 0}, {DIK_K, 0x80, 0, 3, 0}, {DIK_L, 0x80, 0, 4, 0}};
    EXPECT_EQ(CControlLearner::TakeKey(events, 4, reserved, 2), B::Key(DIK_K)) << "J was let go, Tab is reserved";
    // With a count of 2 the search ends before K, and nothing is left to learn.
    EXPECT_FALSE(CControlLearner::TakeKey(events, 2, reserved, 2));
    EXPECT_FALSE(CControlLearner::TakeKey(events, 0, reserved, 2));
}

} // namespace
