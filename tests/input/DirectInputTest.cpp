/*
 * Feeds made-up SDL events and virtual joysticks to the input layer and checks the state, events
 * and error messages that come out. A test builds an InputRig with the joysticks it wants, changes
 * a control or pushes an event, lets a frame run or reads the joysticks directly, and then asks
 * the input object. That object is a singleton, so two rigs must not be alive at once. State tells
 * what is held now, while the event lists cover just the last frame, and several tests check where
 * the two part.
 */
#include "input/InputRig.h"
#include "input/QRT_DirectInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using testsupport::InputRig;
using testsupport::PushKey;
using testsupport::RawForUnsignedAxis;
using testsupport::VirtualJoystickSpec;

CQRT_DirectInput& Input() { return CQRT_DirectInput::Instance(); }

// The rig's messages are compared as the text, a bar and the caption; this is the tail the four
// set-up errors share.
const std::string kCaption = "|CQRT_DirectInput Error";

TEST(DirectInputKeyboard, ScancodesReadAsDikCodesInStateAndEvents)
{
    struct Case {
        SDL_Scancode scancode;
        uint8_t dik;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, DIK_A}, {SDL_SCANCODE_S, DIK_S}, {SDL_SCANCODE_D, DIK_D},
        {SDL_SCANCODE_F, DIK_F}, {SDL_SCANCODE_G, DIK_G}, {SDL_SCANCODE_Q, DIK_Q},
        {SDL_SCANCODE_W, DIK_W}, {SDL_SCANCODE_E, DIK_E}, {SDL_SCANCODE_R, DIK_R},
        {SDL_SCANCODE_RETURN, DIK_RETURN}, {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
        {SDL_SCANCODE_UP, DIK_UP}, {SDL_SCANCODE_DOWN, DIK_DOWN}, {SDL_SCANCODE_LEFT, DIK_LEFT},
        {SDL_SCANCODE_RIGHT, DIK_RIGHT}, {SDL_SCANCODE_SPACE, DIK_SPACE},
        {SDL_SCANCODE_BACKSPACE, DIK_BACK}, {SDL_SCANCODE_1, DIK_1}, {SDL_SCANCODE_0, DIK_0},
        {SDL_SCANCODE_F1, DIK_F1}, {SDL_SCANCODE_F12, DIK_F12}, {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
        {SDL_SCANCODE_KP_7, DIK_NUMPAD7}, {SDL_SCANCODE_LSHIFT, DIK_LSHIFT}, {SDL_SCANCODE_RALT, DIK_RMENU},
        {SDL_SCANCODE_DELETE, DIK_DELETE}, {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
    };
    InputRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        PushKey(c.scancode, true);
        rig.Frame();
        EXPECT_EQ(Input().KeyState()[c.dik], 0x80);
        EXPECT_TRUE(Input().KeyDown(c.dik));
        EXPECT_TRUE(Input().KeyPressed(c.dik));
        ASSERT_EQ(Input().KeyEventCount(), 1u);
        EXPECT_EQ(Input().KeyEvents()[0].offset, c.dik);
        EXPECT_EQ(Input().KeyEvents()[0].data, 0x80u);

        // The key goes up again within the pass, so the next key starts from an empty keyboard and
        // the release is seen as one event with data 0.
        PushKey(c.scancode, false);
        rig.Frame();
        EXPECT_FALSE(Input().KeyDown(c.dik));
        EXPECT_FALSE(Input().KeyPressed(c.dik)) << "a key-up event is not a press";
        ASSERT_EQ(Input().KeyEventCount(), 1u);
        EXPECT_EQ(Input().KeyEvents()[0].data, 0u);
    }
}

TEST(DirectInputKeyboard, KeyPressedSeesOnlyThisFramesEventsWhileKeyDownLasts)
{
    InputRig rig;
    PushKey(SDL_SCANCODE_A, true);
    rig.Frame();
    EXPECT_TRUE(Input().KeyPressed(DIK_A));
    PushKey(SDL_SCANCODE_A, true, /*repeat=*/true); // auto-repeat of the held key
    rig.Frame();
    EXPECT_TRUE(Input().KeyDown(DIK_A));
    EXPECT_FALSE(Input().KeyPressed(DIK_A));
    // SDL repeats the key-down event while a key is held; taking a repeat as an event would make
    // one press look like several.
    EXPECT_EQ(Input().KeyEventCount(), 0u);
}

TEST(DirectInputKeyboard, EventsBeyondTheTenthAreLostButTheStateKeepsEveryKey)
{
    const SDL_Scancode keys[] = {SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D,
                                 SDL_SCANCODE_E, SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H,
                                 SDL_SCANCODE_I, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L};
    InputRig rig;
    for (SDL_Scancode key : keys)
        PushKey(key, true);
    // Twelve presses meet a list of ten in one frame: A to J fill it, K and L find no room. The
    // state is kept apart from the list, so L still reads as down.
    rig.Frame();
    EXPECT_EQ(Input().KeyEventCount(), 10u);
    EXPECT_TRUE(Input().KeyPressed(DIK_J));
    EXPECT_FALSE(Input().KeyPressed(DIK_K));
    EXPECT_FALSE(Input().KeyPressed(DIK_L));
    EXPECT_TRUE(Input().KeyDown(DIK_L));
    EXPECT_LT(Input().KeyEvents()[0].sequence, Input().KeyEvents()[9].sequence);

    rig.Frame();
    EXPECT_EQ(Input().KeyEventCount(), 0u) << "lost events do not arrive a frame late";
}

TEST(DirectInputEvents, DeviceEventsDoNotPileUpInTheEventQueue)
{
    InputRig rig({VirtualJoystickSpec{}});
    for (int i = 0; i < 500; ++i)
        PushKey(SDL_SCANCODE_Z, i % 2 == 0);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_PushEvent(&text);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&motion);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Sixty frames, each moving the axis, so that joystick events would mount up too if nothing
    // took them out.
    for (int16_t value = -30000; value < 30000; value += 1000) {
        rig.Joystick().Axis(0, value);
        rig.Frame();
    }
    // The range runs from the first keyboard type to the one before touch, which takes in SDL's
    // text, mouse, joystick and controller events. With a null buffer SDL counts them and leaves
    // them queued. SDL_QUIT lies below the range.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_FINGERDOWN - 1), 0);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1) << "the window's events stay for the window";
}

TEST(DirectInputMouse, MotionWheelAndButtonsReadAsStateAndEvents)
{
    InputRig rig;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 5;
    motion.motion.yrel = -3;
    SDL_PushEvent(&motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // One wheel notch is 1 to SDL and 120 in DirectInput's units, which is what the z checks below
    // expect.
    wheel.wheel.y = 1;
    SDL_PushEvent(&wheel);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&button);
    rig.Frame();

    EXPECT_EQ(Input().Mouse().x, 5);
    EXPECT_EQ(Input().Mouse().y, -3);
    EXPECT_EQ(Input().Mouse().z, 120);
    // DirectInput numbers the left button 0 and the right 1, while SDL_BUTTON_RIGHT is 3, so the
    // index is translated and not just shifted by one.
    EXPECT_EQ(Input().Mouse().buttons[1], 0x80);
    EXPECT_EQ(Input().Mouse().buttons[0], 0);
    // Two of the four come from the single motion event, which is split into one event for x and
    // one for y.
    ASSERT_EQ(Input().MouseEventCount(), 4u);
    const DeviceEvent* events = Input().MouseEvents();
    EXPECT_EQ(events[0].offset, kMouseOffsetX);
    EXPECT_EQ(int32_t(events[0].data), 5);
    EXPECT_EQ(events[1].offset, kMouseOffsetY);
    // The data field is unsigned, so a move of -3 is stored wrapped round and the cast brings the
    // sign back.
    EXPECT_EQ(int32_t(events[1].data), -3);
    EXPECT_EQ(events[2].offset, kMouseOffsetZ);
    EXPECT_EQ(events[2].data, 120u);
    EXPECT_EQ(events[3].offset, kMouseOffsetButton0 + 1);
    EXPECT_EQ(events[3].data, 0x80u);

    rig.Frame();
    EXPECT_EQ(Input().Mouse().x, 0) << "motion is relative to the previous read";
    EXPECT_EQ(Input().Mouse().buttons[1], 0x80) << "the button is still held";
    EXPECT_EQ(Input().MouseEventCount(), 0u);
}

TEST(DirectInputSetup, NoJoystickSucceedsAndEveryJoystickQueryIsFalse)
{
    InputRig rig;
    EXPECT_TRUE(rig.messages.empty());
    EXPECT_FALSE(Input().HasJoystick());
    EXPECT_FALSE(Input().ReadJoysticks());
    EXPECT_FALSE(Input().ReadAll()) << "the last read run is the joysticks'";
    // Index -1 has to be refused like 0 and 1, because CGuitar's PlayingJoystick gives -1 when no
    // joystick plays.
    for (int joystick : {-1, 0, 1}) {
        EXPECT_FALSE(Input().JoyButtonDown(0, joystick));
        EXPECT_FALSE(Input().JoyButtonPressed(0, joystick));
        for (int direction = kJoyRight; direction <= kJoyDown; ++direction)
            EXPECT_FALSE(Input().JoyDirection(direction, joystick));
        EXPECT_EQ(Input().JoystickName(joystick), nullptr);
        EXPECT_EQ(Input().JoyState(joystick), nullptr);
    }
}

TEST(DirectInputSetup, SecondInitialisationsAreRefusedWithTheirMessages)
{
    InputRig rig({VirtualJoystickSpec{}});
    EXPECT_FALSE(Input().Initialize(true));
    EXPECT_FALSE(Input().InitKeyboard(true));
    EXPECT_FALSE(Input().InitMouse(true));
    EXPECT_FALSE(Input().InitJoysticks(true));
    const std::vector<std::string> expected = {
        "DirectInput has already been initialized" + kCaption,
        "DirectInput Keyboard has already been initialized" + kCaption,
        "DirectInput Mouse has already been Initialized." + kCaption,
        "DirectInput joysicks have already been initialized" + kCaption,
    };
    EXPECT_EQ(rig.messages, expected);
    EXPECT_EQ(Input().JoystickCount(), 1) << "a refused set-up keeps the devices it has";
}

TEST(DirectInputSetup, ShutdownAllowsAFreshInitialisation)
{
    {
        // The first rig has to end with this block; a second set-up while it lived would be
        // refused and leave a message.
        InputRig rig({VirtualJoystickSpec{}});
        EXPECT_TRUE(Input().HasJoystick());
    }
    InputRig rig;
    EXPECT_TRUE(rig.messages.empty());
    EXPECT_FALSE(Input().HasJoystick());
}

TEST(DirectInputJoysticks, EnumeratedInOrderWithNamesCutTo259Bytes)
{
    // With its terminator a name of 259 bytes fills 260; the other 41 characters are dropped.
    const std::string longName(300, 'x');
    InputRig rig({VirtualJoystickSpec{"First Pad", 0x1234, 0x5678}, VirtualJoystickSpec{longName}});
    ASSERT_EQ(Input().JoystickCount(), 2);
    EXPECT_STREQ(Input().JoystickName(0), "First Pad");
    EXPECT_EQ(Input().JoystickVendorId(0), 0x1234);
    EXPECT_EQ(Input().JoystickProductId(0), 0x5678);
    EXPECT_EQ(std::string(Input().JoystickName(1)), longName.substr(0, 259));
    EXPECT_EQ(Input().JoystickName(2), nullptr);
}

TEST(DirectInputJoysticks, AxesAreScaledToTheirRanges)
{
    enum Axis { X, Y, Z, Rx, Ry, Rz };
    struct Case {
        Axis axis;
        int16_t raw;
        int32_t expected;
    };
    // The dead zone of X and Y ends near 3277. A raw 6554 is 3277 past it out of a remaining
    // 29490, and 3277 / 29490 * 1024 rounds to 114. The other axes map the raw range to 0 to
    // 65535.
    const Case cases[] = {
        {X, -32768, -1024}, {X, 32767, 1024}, {X, 0, 0},
        {X, 3276, 0}, {X, -3276, 0},    // inside the dead zone of a tenth of the range
        {X, 6554, 114}, {X, -6554, -114}, // outside it the rest of the travel spans the range
        {Y, -32768, -1024}, {Y, 32767, 1024}, {Y, 1000, 0},
        {Z, -32768, 0}, {Z, 32767, 65535}, {Z, RawForUnsignedAxis(42501), 42501},
        {Rx, RawForUnsignedAxis(123), 123}, {Ry, RawForUnsignedAxis(2000), 2000},
        {Rz, RawForUnsignedAxis(65000), 65000},
    };
    InputRig rig({VirtualJoystickSpec{}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " raw " << c.raw);
        rig.Joystick().Axis(c.axis, c.raw);
        ASSERT_TRUE(Input().ReadJoysticks());
        const JoystickState& state = *Input().JoyState(0);
        // Listed in the order of the Axis enum, so one number picks both the device axis to move
        // and the field to check.
        const int32_t values[] = {state.x, state.y, state.z, state.rx, state.ry, state.rz};
        EXPECT_EQ(values[c.axis], c.expected);
    }
}

TEST(DirectInputJoysticks, HatReadsAsPovInHundredthsOfADegree)
{
    struct Case {
        uint8_t hat;
        uint32_t pov;
    };
    // Angles run clockwise from up, so down is 180 degrees or 18000. Up is 0, which is why a
    // centred hat needs a value that is no angle.
    const Case cases[] = {
        {SDL_HAT_UP, 0}, {SDL_HAT_RIGHTUP, 4500}, {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500}, {SDL_HAT_DOWN, 18000}, {SDL_HAT_LEFTDOWN, 22500},
        {SDL_HAT_LEFT, 27000}, {SDL_HAT_LEFTUP, 31500}, {SDL_HAT_CENTERED, 0xFFFFFFFFu},
    };
    InputRig rig({VirtualJoystickSpec{}});
    for (const Case& c : cases) {
        rig.Joystick().Hat(0, c.hat);
        Input().ReadJoysticks();
        EXPECT_EQ(Input().JoyState(0)->pov[0], c.pov) << int(c.hat);
        EXPECT_EQ(Input().JoyState(0)->pov[1], kPovCentred) << "a hat the device lacks";
    }
}

TEST(DirectInputJoysticks, ButtonPressedReportsOnePressPerPress)
{
    InputRig rig({VirtualJoystickSpec{}});
    rig.Joystick().Button(3, true);
    rig.Frame();
    EXPECT_TRUE(Input().JoyButtonDown(3, 0));
    EXPECT_TRUE(Input().JoyButtonPressed(3, 0));
    // Asking uses the press up: the first call notes it as reported, so of two callers in one
    // frame just one sees it.
    EXPECT_FALSE(Input().JoyButtonPressed(3, 0)) << "second call, same press";
    rig.Frame();
    EXPECT_FALSE(Input().JoyButtonPressed(3, 0)) << "still held next frame";
    rig.Joystick().Button(3, false);
    rig.Frame();
    EXPECT_FALSE(Input().JoyButtonPressed(3, 0));
    rig.Joystick().Button(3, true);
    rig.Frame();
    EXPECT_TRUE(Input().JoyButtonPressed(3, 0)) << "a new press";
    EXPECT_FALSE(Input().JoyButtonDown(2, 0));
    EXPECT_FALSE(Input().JoyButtonDown(200, 0)) << "beyond the 128 buttons";
}

TEST(DirectInputJoysticks, DirectionsFollowTheStick)
{
    struct Case {
        int16_t x, y;
        bool right, left, up, down;
    };
    // SDL's y grows downwards, so a raw -32768 is up. Raw 2000 is less than the dead zone of about
    // 3277 and reads as 0 on both axes.
    const Case cases[] = {
        {0, 0, false, false, false, false},
        {32767, 0, true, false, false, false},
        {-32768, 0, false, true, false, false},
        {0, -32768, false, false, true, false},
        {0, 32767, false, false, false, true},
        {2000, -2000, false, false, false, false}, // within the dead zone
    };
    InputRig rig({VirtualJoystickSpec{}});
    for (const Case& c : cases) {
        rig.Joystick().Axis(0, c.x);
        rig.Joystick().Axis(1, c.y);
        Input().ReadJoysticks();
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(Input().JoyDirection(kJoyRight, 0), c.right);
        EXPECT_EQ(Input().JoyDirection(kJoyLeft, 0), c.left);
        EXPECT_EQ(Input().JoyDirection(kJoyUp, 0), c.up);
        EXPECT_EQ(Input().JoyDirection(kJoyDown, 0), c.down);
        // 14 is no direction, and it answers false wherever the stick is.
        EXPECT_FALSE(Input().JoyDirection(14, 0));
    }
}

TEST(DirectInputJoysticks, AJoystickThatHasGoneReadsAtRest)
{
    InputRig rig({VirtualJoystickSpec{}});
    rig.Joystick().Button(0, true);
    rig.Joystick().Axis(0, -32768);
    rig.Joystick().Axis(4, -32768);
    rig.Joystick().Hat(0, SDL_HAT_DOWN);
    rig.Frame();
    ASSERT_TRUE(Input().JoyButtonDown(0, 0));

    rig.Joystick().Detach();
    // The read still succeeds with the device gone; its slot is filled with rest values instead of
    // keeping the last ones, so a held button does not stick.
    EXPECT_TRUE(Input().ReadJoysticks());
    const JoystickState& state = *Input().JoyState(0);
    EXPECT_FALSE(Input().JoyButtonDown(0, 0));
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.y, 0);
    // The middle of 0 to 65535. A 0 here would look to the guitar like a full tilt, which casts
    // healing below 2000.
    EXPECT_EQ(state.ry, 32767);
    EXPECT_EQ(state.z, 32767);
    EXPECT_EQ(state.pov[0], kPovCentred) << "not 0, which would read as the hat pushed up";
    EXPECT_STREQ(Input().JoystickName(0), "Test Pad");
}

TEST(DirectInputJoysticks, AJoystickPluggedInAgainIsOpenedInItsPlace)
{
    InputRig rig({VirtualJoystickSpec{"Test Pad", 0x1234, 0x0001}});
    rig.Joystick().Detach();
    rig.Frame();
    EXPECT_FALSE(Input().JoystickAttached(0));

    testsupport::VirtualJoystick other(VirtualJoystickSpec{"Other Pad", 0x1234, 0x0002});
    other.Button(0, true);
    // Two frames: one finds and opens the device, the next reads its first state.
    rig.Frame();
    rig.Frame();
    EXPECT_FALSE(Input().JoystickAttached(0)) << "another kind of device does not take its place";
    EXPECT_FALSE(Input().JoyButtonDown(0, 0));
    ASSERT_EQ(Input().JoystickCount(), 2) << "it is opened after the others";
    EXPECT_STREQ(Input().JoystickName(1), "Other Pad");
    EXPECT_TRUE(Input().JoyButtonDown(0, 1));

    rig.Joystick().Attach();
    rig.Joystick().Button(2, true);
    rig.Frame();
    rig.Frame();
    EXPECT_TRUE(Input().JoystickAttached(0));
    EXPECT_TRUE(Input().JoyButtonDown(2, 0));
    // Button 0 is held on the other pad, so false here shows that the two slots have not been
    // swapped.
    EXPECT_FALSE(Input().JoyButtonDown(0, 0));
    EXPECT_EQ(Input().JoystickCount(), 2);
    EXPECT_STREQ(Input().JoystickName(0), "Test Pad");
}

} // namespace
