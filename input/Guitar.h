#pragma once
// The game's controls: five frets, the strum bar, four tilt gestures that cast spells, and
// Confirm, Back and Start, played on the guitar controller, any other joystick or the
// keyboard, each through its controller profile. Every query answers for the first joystick
// attached and for the keyboard: both play at once.
//
// Held: true in every frame the control is down. Pressed: true in the first frame only, and to
// the first asker only (a press read by one page is not read again by the next).
// Latched: true once, then false until the condition was seen false in a later call.
#include "input/ControllerProfile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CQRT_DirectInput;

// A fret pressed or released, or a strum, at its moment on the platform clock (Clock.h).
struct PlayEvent {
    enum Kind { kFretDown, kFretUp, kStrum };
    Kind kind = kStrum;
    int lane = 0; // frets only
    int64_t counter = 0;
};

class CGuitar {
public:
    // A profile the player saved for a device of that kind (SDL GUID) and name, if any.
    using ProfileSource = std::function<std::optional<ControllerProfile>(const std::string& guid, const std::string& name)>;

    static CGuitar& Instance();
    CGuitar();

    // Picks each device's profile: the one source gives for it, else the built-in one of its
    // kind (the guitar by its name or USB ids, any other joystick, the keyboard). Call after
    // the input wrapper is set up. The latches start cleared.
    void Initialize();
    // Where saved profiles come from; without a source every device plays its built-in one.
    // Devices plugged in later ask it too.
    void SetProfileSource(ProfileSource source) { profileSource = std::move(source); }
    // Asks the source again for every device (after the player saved a profile).
    void ReloadProfiles();

    // The kind of the first joystick (chosen when it first appeared), or keyboard.
    InputMode Mode() const;
    // The joystick that plays: the first one attached, or -1 when the keyboard plays.
    int PlayingJoystick() const;
    // The profile a joystick plays with (the keyboard's for an index without one).
    const ControllerProfile& JoystickProfile(int joystick) const;
    const ControllerProfile& KeyboardProfile() const { return keyboardProfile; }
    // The profile of whatever plays now.
    const ControllerProfile& ActiveProfile() const;

    // Menu buttons, pressed. Confirm is the green fret's control. Confirm reads the joysticks again first.
    bool Confirm();
    bool Back();
    bool Start();

    // Which letter keys type: all of them, or those that are no keyboard control of the menus
    // (Confirm, Back), which then keep that meaning.
    enum class LetterKeys { All, ExceptMenuControls };
    // The letters typed on the keyboard in the last read, in order ('A' to 'Z'), of the key
    // presses nobody has taken yet; each one that types is taken, so that no Confirm or Back
    // of the keyboard answers it as well.
    std::string TypedLetters(LetterKeys keys);
    // Backspace or Escape was pressed in the last read: what erases in typing.
    bool EraseTyped() const;

    // Frets, held.
    bool FretGreen() const;
    bool FretRed() const;
    bool FretYellow() const;
    bool FretBlue() const;
    bool FretOrange() const;

    // Spell casts, each on a control of its own: latched each on its own latch where the
    // profile says so (the guitar's), held otherwise.
    bool CastHealing();
    bool CastDamage();
    bool CastAttack();
    bool CastDefense();

    // Strum bar (hat, stick or arrow keys), latched each.
    bool StrumUp();
    bool StrumDown();
    // Reads the joysticks again, then StrumUp, or else StrumDown.
    bool Strum();

    // The fret changes and strums since the last call, after the input wrapper's ReadAll: the
    // keyboard's from its key events, each at its own time, so a strum or a fret tap shorter
    // than a frame counts; then the playing joystick's from the change of its state since the
    // last call, at the time of the read.
    std::vector<PlayEvent> TakePlayEvents();

    // True once when the joystick that played has been unplugged (the keyboard plays
    // meanwhile). Asked once a frame.
    bool TakeControllerLost();

    // The action's control held on the playing joystick or on the keyboard.
    bool Held(Action action) const;

private:
    struct Device {
        InputMode kind = kInputJoystick;
        ControllerProfile profile;
    };

    InputMode KindOf(int joystick) const;
    ControllerProfile ProfileFor(int joystick) const;
    // Adds the devices the input wrapper opened since the last look.
    void Discover() const;
    // One device's side of a query: the playing joystick (stick >= 0) or the keyboard (-1).
    bool HeldOn(int stick, Action action) const;
    bool PressedOn(int stick, Action action);
    // True once, then false until the action's control was seen released on that device.
    bool LatchedOn(int stick, Action action);
    bool CastOn(int stick, Action action);
    // Asked of the playing joystick, if any, and of the keyboard (both always, so that each
    // keeps its latches).
    bool Pressed(Action action);
    bool Latched(Action action);
    bool Cast(Action action);

    ProfileSource profileSource;
    mutable std::vector<Device> devices; // one per joystick of the input wrapper
    ControllerProfile keyboardProfile;
    int lastPlaying = -1; // the playing joystick at the last TakeControllerLost
    bool fretWasDown[5] = {};
    uint8_t joystickLatches[kActionCount] = {};
    uint8_t keyboardLatches[kActionCount] = {};
    CQRT_DirectInput* input = nullptr;
};
