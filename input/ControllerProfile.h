#pragma once
// A controller profile: for each of the game's actions, the control of a device that gives
// it (a button, a hat direction, an axis pushed past a threshold, or a key). The guitar, the
// plain joystick and the keyboard have built-in profiles that are the game's own layouts; a
// profile learnt on the Controls page replaces the built-in one of its device.
#include "input/QRT_DirectInput.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The three ways of playing the game knows: the guitar controller, any other joystick, the
// keyboard alone.
enum InputMode : int { kInputGuitar = 0, kInputJoystick = 1, kInputKeyboard = 2 };

// In the order the Controls page asks for them.
enum class Action : int {
    Green, Red, Yellow, Blue, Orange,
    StrumUp, StrumDown,
    Start, Back,
    CastHealing, CastDamage, CastAttack, CastDefense,
    Whammy, Tilt,
};
constexpr int kActionCount = 15;
constexpr Action kFretActions[5] = {Action::Green, Action::Red, Action::Yellow, Action::Blue, Action::Orange};

// The key of the action in a settings section ("green", "strum_up", ...).
const char* ActionKey(Action action);
// What the Controls page shows for it ("Green", "Strum Up", ...).
const char* ActionLabel(Action action);

// Axes by their place in JoystickState: X, Y, Z, Rx, Ry, Rz, slider 0, slider 1.
constexpr int kProfileAxisCount = 8;
int32_t AxisValue(const JoystickState& state, int axis);
// The range an axis of JoystickState reads in: -1024..1024 for X and Y, 0..65535 otherwise.
std::pair<int32_t, int32_t> AxisLimits(int axis);

struct ControlBinding {
    enum class Kind : uint8_t { None, Button, Hat, Axis, Key };
    Kind kind = Kind::None;
    int index = 0;         // button 0..127, hat 0..3, axis 0..7, or a DIK key code
    uint32_t pov = 0;      // Hat: the POV value that counts (0 up, 9000 right, 18000 down ...)
    bool below = false;    // Axis: true when below threshold counts, false when at least it
    int32_t threshold = 0; // Axis, in its JoystickState units
    int32_t rest = 0;      // Axis: where it rests untouched (the test screen's bars start there)
    bool operator==(const ControlBinding&) const = default;

    static ControlBinding Button(int button);
    static ControlBinding Hat(int hat, uint32_t pov);
    static ControlBinding Axis(int axis, bool below, int32_t threshold, int32_t rest);
    static ControlBinding Key(uint8_t dik);
};

// Whether the control is down in that joystick state or key state (a key binding asks keys,
// every other kind asks stick).
bool BindingHeld(const ControlBinding& binding, const JoystickState& stick, const uint8_t* keyState);
// How far the control is pushed, 0 at rest to 1 at the end of its travel (buttons, keys and
// hats are 0 or 1).
float BindingAmount(const ControlBinding& binding, const JoystickState& stick, const uint8_t* keyState);

// A press made of a held condition: true once, then false until the condition was false in
// some call.
bool LatchOnce(uint8_t& latch, bool condition);

// "none", "button 3", "hat 0 up", "axis 2 >= 42501 rest 32767", "axis 4 < 2000 rest 32767",
// "key 30"; hat directions are up, up-right, right, down-right, down, down-left, left, up-left.
std::string FormatBinding(const ControlBinding& binding);
// The inverse of FormatBinding; nothing for text it does not write or values out of range.
std::optional<ControlBinding> ParseBinding(std::string_view text);

struct ControllerProfile {
    std::array<ControlBinding, kActionCount> bindings{};
    // Casts fire once per gesture (each on its own latch), or every frame they are held.
    bool latchedCasts = true;

    ControlBinding& operator[](Action action) { return bindings[static_cast<std::size_t>(action)]; }
    const ControlBinding& operator[](Action action) const { return bindings[static_cast<std::size_t>(action)]; }
    bool operator==(const ControllerProfile&) const = default;
};

// What stands for the keyboard where devices are named by their SDL GUID.
constexpr char kKeyboardProfileId[] = "keyboard";

// The game's own layouts: the guitar controller, any other joystick, the keyboard.
ControllerProfile BuiltInProfile(InputMode mode);

using ProfileEntries = std::vector<std::pair<std::string, std::string>>;
// A profile as settings entries: "casts = latched | held", then one entry per action.
ProfileEntries ProfileToEntries(const ControllerProfile& profile);
// Reads those entries; an action without an entry is not bound. A value that does not parse
// leaves its action unbound and is named in problems.
ControllerProfile ProfileFromEntries(const ProfileEntries& entries, std::vector<std::string>& problems);
