#pragma once
// The game's input devices: keyboard, mouse and every joystick attached, read once per frame
// into immediate states and this frame's buffered events (a joystick that is unplugged and
// plugged in again is opened again in its place; a new one is added), and asked simple
// questions (key held, key pressed this frame, joystick button held or pressed, direction,
// name). It knows nothing of the game; CGuitar builds the game's controls on it.
// Main thread only.
#include "input/KeyCodes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Joystick;
}

// One buffered device event. Keyboard: offset is the DIK code, data 0x80 for key-down and
// 0 for key-up. Mouse: offset is one of the kMouseOffset values, data the motion (as a
// two's complement int32) or 0x80 / 0 for a button.
struct DeviceEvent {
    uint32_t offset = 0;
    uint32_t data = 0;
    uint32_t timeStamp = 0; // milliseconds
    uint32_t sequence = 0;  // increases with every event of the device
    int64_t counter = 0;    // the moment on the platform clock (Clock.h); key events only
};

enum MouseOffset : uint32_t {
    kMouseOffsetX = 0,
    kMouseOffsetY = 4,
    kMouseOffsetZ = 8, // the wheel, 120 per notch
    kMouseOffsetButton0 = 12, // buttons 0..7 follow at 13..19
};

// Relative motion since the previous read and the eight buttons (bit 7 set = down).
struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    uint8_t buttons[8] = {};
};

// POV value of a centred hat; otherwise hundredths of a degree clockwise from up.
constexpr uint32_t kPovCentred = 0xFFFFFFFFu;

// A joystick's state: axes X and Y in -1024..1024 with a dead zone of a tenth of the range
// around the centre, the other axes and the sliders in 0..65535; POV values as above;
// buttons with bit 7 set while down. Controls the device lacks read at rest, as a
// default-constructed state does: axes centred, hats centred, buttons up.
struct JoystickState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 32767;
    int32_t rx = 32767;
    int32_t ry = 32767;
    int32_t rz = 32767;
    int32_t sliders[2] = {32767, 32767};
    uint32_t pov[4] = {kPovCentred, kPovCentred, kPovCentred, kPovCentred};
    uint8_t buttons[128] = {};
};

// Direction codes of JoyDirection.
enum JoyDirectionCode : int { kJoyRight = 10, kJoyLeft = 11, kJoyUp = 12, kJoyDown = 13 };

class CQRT_DirectInput {
public:
    static constexpr unsigned kEventBufferSize = 10; // buffered events kept per read
    static constexpr int kJoystickLimit = 8;          // joysticks opened at most

    static CQRT_DirectInput& Instance();

    CQRT_DirectInput();
    virtual ~CQRT_DirectInput();
    CQRT_DirectInput(const CQRT_DirectInput&) = delete;
    CQRT_DirectInput& operator=(const CQRT_DirectInput&) = delete;

    // Sets up keyboard, mouse and joysticks, in that order. Exclusive input is read only
    // while the game's window has the focus. A failure shows a message box (caption
    // "CQRT_DirectInput Error") and returns false; no joystick is not a failure.
    bool Initialize(bool exclusive);
    bool InitKeyboard(bool exclusive);
    bool InitMouse(bool exclusive);
    // Opens every joystick attached now, in enumeration order.
    bool InitJoysticks(bool exclusive);

    // The five reads below, each only while the ones before it succeeded; the last result.
    bool ReadAll();
    bool ReadKeyboard();
    bool ReadKeyboardEvents();
    bool ReadMouse();
    bool ReadMouseEvents();
    // Reads every joystick; one that has gone reads at rest until a device of its kind is
    // plugged in again, which is then opened in its place. Any other device plugged in is
    // opened after the others (up to kJoystickLimit). False without joysticks.
    bool ReadJoysticks();

    // Held in the last ReadKeyboard.
    bool KeyDown(uint8_t code) const;
    // A key-down event of that key in the last ReadKeyboardEvents.
    bool KeyPressed(uint8_t code) const;
    // As KeyPressed, but each key-down event answers true once only: a press taken by one
    // reader (a menu page) is not seen again by the next (the pause menu) before a new read.
    bool TakeKeyPress(uint8_t code);

    // Joystick queries: false (name null) for an index without a joystick.
    bool JoyButtonDown(uint8_t button, int joystick) const;
    // True in the first call that finds the button down, then false until it was seen up.
    bool JoyButtonPressed(uint8_t button, int joystick);
    bool JoyDirection(int direction, int joystick) const;
    const char* JoystickName(int joystick) const;
    // The kind of device (SDL GUID text), empty for an index without a joystick.
    std::string JoystickGuid(int joystick) const;
    // False once the device has been unplugged, true again after a read opened it again.
    bool JoystickAttached(int joystick) const;

    // Releases every device; Initialize may run again afterwards.
    void Shutdown();

    bool HasJoystick() const { return hasJoystick != 0; }
    int JoystickCount() const;
    // The last state read, or null for an index without a joystick.
    const JoystickState* JoyState(int joystick) const;
    // The joystick's USB ids, 0 when unknown or for an index without a joystick.
    uint16_t JoystickVendorId(int joystick) const;
    uint16_t JoystickProductId(int joystick) const;

    const uint8_t* KeyState() const { return keyState; }
    const DeviceEvent* KeyEvents() const { return keyEvents; }
    uint32_t KeyEventCount() const { return keyEventCount; }
    const MouseState& Mouse() const { return mouseState; }
    const DeviceEvent* MouseEvents() const { return mouseEvents; }
    uint32_t MouseEventCount() const { return mouseEventCount; }

private:
    struct JoystickRecord;

    bool EnsureService(const char* failureText);
    void AddJoystick(std::unique_ptr<platform::Joystick> device);
    const JoystickRecord* Record(int joystick) const;

    bool serviceStarted = false;
    bool keyboard = false;
    bool mouse = false;
    DeviceEvent keyEvents[kEventBufferSize];
    DeviceEvent mouseEvents[kEventBufferSize];
    bool exclusive = false;
    uint8_t hasJoystick = 0;
    uint8_t keyState[256] = {};
    MouseState mouseState;
    uint32_t keyEventCount = 0;
    uint32_t mouseEventCount = 0;
    uint32_t keySequence = 0;
    uint32_t takenPressSequence[256] = {}; // per key, the sequence of the last press taken
    uint32_t mouseSequence = 0;
    std::vector<JoystickRecord> joysticks;
};
