#pragma once
// The game's controls: five frets, the strum bar, four tilt gestures that cast spells, and
// Confirm, Back and Start, played on the guitar controller, any other joystick or the
// keyboard (chosen once by Initialize). Every query answers for the first joystick; while
// that joystick is unplugged the keyboard answers instead, until it is plugged in again.
//
// Held: true in every frame the control is down. Pressed: true in the first frame only, and to
// the first asker only (a press read by one page is not read again by the next).
// Latched: true once, then false until the condition was seen false in a later call.
#include <cstdint>
#include <vector>

class CQRT_DirectInput;

// A fret pressed or released, or a strum, at its moment on the platform clock (Clock.h).
struct PlayEvent {
    enum Kind { kFretDown, kFretUp, kStrum };
    Kind kind = kStrum;
    int lane = 0; // frets only
    int64_t counter = 0;
};
struct JoystickState;

enum InputMode : int { kInputGuitar = 0, kInputJoystick = 1, kInputKeyboard = 2 };

class CGuitar {
public:
    static CGuitar& Instance();
    CGuitar();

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

    // Spell casts, each on a control of its own: on the guitar latched, each on its own latch
    // (healing, damage and defence by tilt, the attack on the select button); held elsewhere.
    bool CastHealing();
    bool CastDamage();
    bool CastAttack();
    bool CastDefense();

    // Strum bar (joystick up and down, arrow keys), latched each.
    bool StrumUp();
    bool StrumDown();
    // Reads the joysticks again, then StrumUp, or else StrumDown.
    bool Strum();
    // The strum bar held up (direction < 0) or down now: lists scroll on while it is held.
    bool StrumHeld(int direction) const;

    // The fret changes and strums since the last call, in order, after the input wrapper's
    // ReadAll. From the key events in keyboard mode, each at its own time, so a strum or a
    // fret tap shorter than a frame counts; from the change of the joystick's state since
    // the last call otherwise, at the time of the read.
    std::vector<PlayEvent> TakePlayEvents();

    // Guitar axis thresholds, in the 0..65535 units of Z and Ry.
    static constexpr int32_t kTiltUpLimit = 2000;   // Ry below this casts healing
    static constexpr int32_t kTiltBase = 2000;
    static constexpr int32_t kDefenseOffset = 23500; // Z below tiltBase + this casts defence
    static constexpr int32_t kDamageThreshold = 42501; // Z at least this casts damage

private:
    bool IsGuitar() const;
    // The mode the queries answer in now: the keyboard while the first joystick is unplugged.
    InputMode ActiveMode() const;
    // The first joystick's last state (at rest when there is none).
    const JoystickState& Stick() const;
    // The control of the current mode: a button of the guitar or of the joystick, or a key.
    bool Held(uint8_t guitarButton, uint8_t joystickButton, uint8_t key) const;
    bool Pressed(uint8_t guitarButton, uint8_t joystickButton, uint8_t key);
    // A cast: the guitar's gesture (latched on latch), else a button or key held.
    bool Cast(uint8_t& latch, bool guitarGesture, uint8_t joystickButton, uint8_t key);
    // One direction of the strum bar: the guitar's hat at guitarPov, the stick pushed that
    // way, or the arrow key held; latched on latch.
    bool StrumBar(uint8_t& latch, uint32_t guitarPov, bool stickTowards, uint8_t key);

    bool fretWasDown[5] = {};
    uint8_t strumUpLatch = 0;
    uint8_t strumDownLatch = 0;
    uint8_t healingLatch = 0;
    uint8_t damageLatch = 0;
    uint8_t attackLatch = 0;
    uint8_t defenseLatch = 0;
    int32_t mode = kInputKeyboard;
    int32_t tiltUpLimit = kTiltUpLimit;
    int32_t tiltBase = kTiltBase;
    CQRT_DirectInput* input = nullptr;
};
