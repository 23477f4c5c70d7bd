#pragma once
// The game's controls: five frets, the strum bar, four tilt gestures that cast spells, and
// Confirm, Back and Start, played on the guitar controller, any other joystick or the
// keyboard (chosen once by Initialize). Every query answers for the first joystick.
//
// Held: true in every frame the control is down. Pressed: true in the first frame only.
// Latched: true once, then false until the condition was seen false in a later call.
#include <cstdint>

class CQRT_DirectInput;

enum InputMode : int { kInputGuitar = 0, kInputJoystick = 1, kInputKeyboard = 2 };

class CGuitar {
public:
    static CGuitar& Instance();

    // Picks the mode from the joysticks the input wrapper found; call after it is set up.
    // The latches start cleared.
    void Initialize();
    InputMode Mode() const { return static_cast<InputMode>(mode); }

    // Menu buttons, pressed. Confirm reads the joysticks again first.
    bool Confirm();
    bool Back();
    bool Start();

    // Frets, held.
    bool FretGreen() const;
    bool FretRed() const;
    bool FretYellow() const;
    bool FretBlue() const;
    bool FretOrange() const;

    // Tilt gestures: on the guitar latched, sharing one latch; held elsewhere.
    bool CastHealing();
    bool CastDamage();
    bool CastAttack();
    bool CastDefense();

    // Strum bar (joystick up and down, arrow keys), latched each.
    bool StrumUp();
    bool StrumDown();
    // Reads the joysticks again, then StrumUp, or else StrumDown.
    bool Strum();

    // Guitar axis thresholds, in the 0..65535 units of Z and Ry.
    static constexpr int32_t kTiltUpLimit = 2000;   // Ry below this casts healing
    static constexpr int32_t kTiltBase = 2000;
    static constexpr int32_t kDefenseOffset = 23500; // Z below tiltBase + this casts defence
    static constexpr int32_t kDamageThreshold = 42501; // Z at least this casts damage
    static constexpr int32_t kAttackThreshold = 44501; // Z at least this casts the attack

private:
    bool JoystickMode() const { return mode != kInputKeyboard; }
    bool Button(uint8_t guitarButton, uint8_t joystickButton) const;
    bool ButtonPressed(uint8_t guitarButton, uint8_t joystickButton);
    bool Tilt(bool condition);

    uint8_t strumUpLatch = 0;
    uint8_t strumDownLatch = 0;
    uint8_t tiltLatch = 0;
    int32_t mode = kInputKeyboard;
    int32_t tiltUpLimit = kTiltUpLimit;
    int32_t tiltBase = kTiltBase;
    CQRT_DirectInput* input = nullptr;
};
