/*
 * Describes which control triggers each action, tests those controls against a device state, and
 * turns them into text and back. A ControlBinding names a button, hat direction, axis threshold or
 * key; BindingHeld answers yes or no for it and BindingAmount gives a share from 0 to 1.
 * BuiltInProfile supplies the bindings for an input mode. ProfileToEntries and ProfileFromEntries
 * convert a whole profile by way of FormatBinding and ParseBinding, so the two text forms must
 * change together.
 */
#include "input/ControllerProfile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

struct ActionName {
    const char* key;
    const char* label;
};
// Indexed by Action, so the rows must keep the enum's order. The keys are also what
// ProfileFromEntries matches, so renaming one makes entries written earlier go unmatched.
constexpr ActionName kActionNames[kActionCount] = {
    {"green", "Green"},          {"red", "Red"},
    {"yellow", "Yellow"},        {"blue", "Blue"},
    {"orange", "Orange"},        {"strum_up", "Strum Up"},
    {"strum_down", "Strum Down"}, {"start", "Start"},
    {"back", "Select / Back"},   {"cast_healing", "Healing Spell"},
    {"cast_damage", "Damage Spell"}, {"cast_attack", "Attack Spell"},
    {"cast_defense", "Defence Spell"}, {"whammy", "Whammy"},
    {"tilt", "Tilt"},
};

// Clockwise from up in steps of kPovStep, so the index times 4500 is the hat's value: "down" is 4
// * 4500 = 18000.
constexpr const char* kHatDirections[8] = {"up", "up-right", "right", "down-right", "down", "down-left", "left", "up-left"};
constexpr uint32_t kPovStep = 4500;

// The guitar's axis thresholds, in the 0..65535 units of Z and Ry.
constexpr int32_t kTiltUpLimit = 2000;   // Ry below this casts healing
constexpr int32_t kTiltBase = 2000;
// The sum is 25500, well under the damage threshold of 42501, so the Z axis at its centre casts
// neither spell.
constexpr int32_t kDefenseOffset = 23500;  // Z below tiltBase + this casts defence
constexpr int32_t kDamageThreshold = 42501; // Z at least this casts damage
constexpr int32_t kAxisCentre = 32767;
constexpr int kAxisZ = 2, kAxisRx = 3, kAxisRy = 4, kAxisY = 1;

// Skips spaces, then takes the number off the front of text so the next read carries on behind it.
// A minus sign is accepted, a plus sign is not, and a value too large for 64 bits fails.
bool ReadInt(std::string_view& text, int64_t& value)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{})
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// The word must be followed by a space or the end of the text, so "axis 2 <500" is refused while
// "axis 2 < 500" is read. Text that starts differently loses only its leading spaces, which lets a
// caller try one word after another.
bool ReadWord(std::string_view& text, std::string_view word)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.substr(0, word.size()) != word)
        return false;
    text.remove_prefix(word.size());
    return text.empty() || text.front() == ' ';
}

bool AtEnd(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

} // namespace

const char* ActionKey(Action action) { return kActionNames[static_cast<int>(action)].key; }
const char* ActionLabel(Action action) { return kActionNames[static_cast<int>(action)].label; }

int32_t AxisValue(const JoystickState& state, int axis)
{
    // This order defines the axis numbers used in bindings and their text; the kAxis constants and
    // AxisLimits rely on it. An axis outside the range reads as 0.
    const int32_t values[kProfileAxisCount] = {state.x, state.y, state.z, state.rx, state.ry, state.rz, state.sliders[0], state.sliders[1]};
    return axis >= 0 && axis < kProfileAxisCount ? values[axis] : 0;
}

std::pair<int32_t, int32_t> AxisLimits(int axis)
{
    // The first two axes are centred on 0, the others run from 0 up. The learner, the parser and
    // BindingAmount all measure against these limits.
    if (axis == 0 || axis == kAxisY)
        return {-1024, 1024};
    return {0, 65535};
}

ControlBinding ControlBinding::Button(int button) { return {Kind::Button, button}; }
ControlBinding ControlBinding::Hat(int hat, uint32_t pov) { return {Kind::Hat, hat, pov}; }
ControlBinding ControlBinding::Axis(int axis, bool below, int32_t threshold, int32_t rest)
{
    return {Kind::Axis, axis, 0, below, threshold, rest};
}
ControlBinding ControlBinding::Key(uint8_t dik) { return {Kind::Key, dik}; }

bool BindingHeld(const ControlBinding& binding, const JoystickState& stick, const uint8_t* keyState)
{
    switch (binding.kind) {
    case ControlBinding::Kind::Button:
        return binding.index >= 0 && binding.index < 128 && (stick.buttons[binding.index] & 0x80) != 0;
    case ControlBinding::Kind::Hat:
        // An exact match: a hat held up-right reads 4500 and does not hold a binding for up, which
        // is 0.
        return binding.index >= 0 && binding.index < 4 && stick.pov[binding.index] == binding.pov;
    case ControlBinding::Kind::Axis: {
        const int32_t value = AxisValue(stick, binding.index);
        // One side excludes the threshold and the other includes it, so two bindings with the same
        // threshold split the axis without a gap or an overlap.
        return binding.below ? value < binding.threshold : value >= binding.threshold;
    }
    case ControlBinding::Kind::Key:
        return binding.index >= 0 && binding.index < 256 && (keyState[binding.index] & 0x80) != 0;
    case ControlBinding::Kind::None: break;
    }
    return false;
}

bool LatchOnce(uint8_t& latch, bool condition)
{
    // Gives true once when the condition starts to hold, then false until it has been false for a
    // call. The caller keeps one latch for each control.
    if (!condition) {
        latch = 0;
        return false;
    }
    if (latch)
        return false;
    latch = 1;
    return true;
}

float BindingAmount(const ControlBinding& binding, const JoystickState& stick, const uint8_t* keyState)
{
    if (binding.kind != ControlBinding::Kind::Axis)
        return BindingHeld(binding, stick, keyState) ? 1.0f : 0.0f;
    const auto [low, high] = AxisLimits(binding.index);
    const int32_t end = binding.below ? low : high;
    // Resting at the very end it is pushed towards leaves no travel, and the division below would
    // be by zero.
    if (end == binding.rest)
        return 0.0f;
    // For a binding below its rest both differences are negative, so the share comes out positive:
    // rest 32767 and value 16384 give -16383 / -32767, about 0.5. A push the other way is negative
    // and is clamped to 0.
    const float amount = float(AxisValue(stick, binding.index) - binding.rest) / float(end - binding.rest);
    return std::clamp(amount, 0.0f, 1.0f);
}

std::string FormatBinding(const ControlBinding& binding)
{
    char text[64];
    switch (binding.kind) {
    case ControlBinding::Kind::Button: std::snprintf(text, sizeof text, "button %d", binding.index); break;
    case ControlBinding::Kind::Hat:
        // Rounds down to an eighth of a turn and wraps, so the index stays within the eight names.
        std::snprintf(text, sizeof text, "hat %d %s", binding.index, kHatDirections[(binding.pov / kPovStep) % 8]);
        break;
    case ControlBinding::Kind::Axis:
        std::snprintf(text, sizeof text, "axis %d %s %d rest %d", binding.index, binding.below ? "<" : ">=",
                      static_cast<int>(binding.threshold), static_cast<int>(binding.rest));
        break;
    case ControlBinding::Kind::Key: std::snprintf(text, sizeof text, "key %d", binding.index); break;
    case ControlBinding::Kind::None: return "none";
    }
    return text;
}

std::optional<ControlBinding> ParseBinding(std::string_view text)
{
    // Each form must use up the whole text; trailing spaces are allowed, but other leftovers give
    // nothing.
    int64_t index = 0;
    if (ReadWord(text, "none"))
        return AtEnd(text) ? std::optional<ControlBinding>(ControlBinding{}) : std::nullopt;
    if (ReadWord(text, "button")) {
        if (!ReadInt(text, index) || index < 0 || index >= 128 || !AtEnd(text))
            return std::nullopt;
        return ControlBinding::Button(int(index));
    }
    if (ReadWord(text, "key")) {
        // Key 0 is refused, just as the learner passes over offset 0.
        if (!ReadInt(text, index) || index <= 0 || index >= 256 || !AtEnd(text))
            return std::nullopt;
        return ControlBinding::Key(uint8_t(index));
    }
    if (ReadWord(text, "hat")) {
        if (!ReadInt(text, index) || index < 0 || index >= 4)
            return std::nullopt;
        for (uint32_t direction = 0; direction < 8; ++direction) {
            // Tried on a copy, since "up" is also the start of "up-right": the failed try takes
            // "up" off the copy, and the next direction still sees the full word.
            std::string_view rest = text;
            if (ReadWord(rest, kHatDirections[direction]) && AtEnd(rest))
                return ControlBinding::Hat(int(index), direction * kPovStep);
        }
        return std::nullopt;
    }
    if (ReadWord(text, "axis")) {
        if (!ReadInt(text, index) || index < 0 || index >= kProfileAxisCount)
            return std::nullopt;
        bool below;
        if (ReadWord(text, "<"))
            below = true;
        else if (ReadWord(text, ">="))
            below = false;
        else
            return std::nullopt;
        int64_t threshold = 0, rest = 0;
        if (!ReadInt(text, threshold) || !ReadWord(text, "rest") || !ReadInt(text, rest) || !AtEnd(text))
            return std::nullopt;
        const auto [low, high] = AxisLimits(int(index));
        // The threshold may lie one past the top, so that "< 65536" can cover the full span of an
        // axis; the rest must be a value the axis can have.
        if (threshold < low || threshold > high + 1 || rest < low || rest > high)
            return std::nullopt;
        return ControlBinding::Axis(int(index), below, int32_t(threshold), int32_t(rest));
    }
    return std::nullopt;
}

ControllerProfile BuiltInProfile(InputMode mode)
{
    using B = ControlBinding;
    // Actions that a mode does not set keep their default binding; the joystick and keyboard modes
    // set neither whammy nor tilt. Some actions share a control on purpose of the table, such as
    // red and back.
    ControllerProfile profile;
    auto set = [&profile](Action action, ControlBinding binding) { profile[action] = binding; };
    switch (mode) {
    // Tilt copies the healing binding, so healing has to be set before it. The whammy rests at 0
    // but is held only from the centre of its axis upwards.
    case kInputGuitar:
        set(Action::Green, B::Button(0));
        set(Action::Red, B::Button(1));
        set(Action::Yellow, B::Button(3));
        set(Action::Blue, B::Button(2));
        set(Action::Orange, B::Button(4));
        set(Action::StrumUp, B::Hat(0, 0));
        set(Action::StrumDown, B::Hat(0, 18000));
        set(Action::Start, B::Button(7));
        set(Action::Back, B::Button(1));
        set(Action::CastHealing, B::Axis(kAxisRy, true, kTiltUpLimit, kAxisCentre));
        set(Action::CastDamage, B::Axis(kAxisZ, false, kDamageThreshold, kAxisCentre));
        // The select button: the attack's tilt lay inside the damage tilt and never fired.
        set(Action::CastAttack, B::Button(6));
        set(Action::CastDefense, B::Axis(kAxisZ, true, kTiltBase + kDefenseOffset, kAxisCentre));
        set(Action::Whammy, B::Axis(kAxisRx, false, kAxisCentre, 0));
        set(Action::Tilt, profile[Action::CastHealing]);
        profile.latchedCasts = true;
        break;
    // The stick's Y axis strums up below 0 and down from 1, so at its rest of 0 it does neither.
    case kInputJoystick:
        set(Action::Green, B::Button(5));
        set(Action::Red, B::Button(1));
        set(Action::Yellow, B::Button(0));
        set(Action::Blue, B::Button(2));
        set(Action::Orange, B::Button(3));
        set(Action::StrumUp, B::Axis(kAxisY, true, 0, 0));
        set(Action::StrumDown, B::Axis(kAxisY, false, 1, 0));
        set(Action::Start, B::Button(7));
        set(Action::Back, B::Button(1));
        set(Action::CastHealing, B::Button(5));
        set(Action::CastDamage, B::Button(3));
        // Buttons no other action uses, so that every spell has a control of its own.
        set(Action::CastAttack, B::Button(4));
        set(Action::CastDefense, B::Button(6));
        profile.latchedCasts = false;
        break;
    case kInputKeyboard:
        set(Action::Green, B::Key(DIK_A));
        set(Action::Red, B::Key(DIK_S));
        set(Action::Yellow, B::Key(DIK_D));
        set(Action::Blue, B::Key(DIK_F));
        set(Action::Orange, B::Key(DIK_G));
        set(Action::StrumUp, B::Key(DIK_UP));
        set(Action::StrumDown, B::Key(DIK_DOWN));
        set(Action::Start, B::Key(DIK_RETURN));
        set(Action::Back, B::Key(DIK_S));
        set(Action::CastHealing, B::Key(DIK_Q));
        set(Action::CastDamage, B::Key(DIK_W));
        set(Action::CastAttack, B::Key(DIK_E));
        set(Action::CastDefense, B::Key(DIK_R));
        profile.latchedCasts = false;
        break;
    }
    return profile;
}

ProfileEntries ProfileToEntries(const ControllerProfile& profile)
{
    // The casts line comes first, then one line for each action in enum order, unset ones
    // included.
    ProfileEntries entries;
    entries.emplace_back("casts", profile.latchedCasts ? "latched" : "held");
    for (int action = 0; action < kActionCount; ++action)
        entries.emplace_back(ActionKey(Action(action)), FormatBinding(profile.bindings[std::size_t(action)]));
    return entries;
}

ControllerProfile ProfileFromEntries(const ProfileEntries& entries, std::vector<std::string>& problems)
{
    // Starts from a default profile, not a built-in one, so an action without an entry is not
    // filled in from the mode's own bindings. When a key occurs twice, the later valid value wins.
    ControllerProfile profile;
    for (const auto& [key, value] : entries) {
        if (key == "casts") {
            if (value == "latched" || value == "held")
                profile.latchedCasts = value == "latched";
            else
                problems.push_back(key + " = " + value);
            continue;
        }
        for (int action = 0; action < kActionCount; ++action) {
            if (key != ActionKey(Action(action)))
                continue;
            // A value that cannot be read is reported as "key = value" and leaves the binding as
            // it was. A key that matches no action is passed over without a report.
            if (const std::optional<ControlBinding> binding = ParseBinding(value))
                profile.bindings[std::size_t(action)] = *binding;
            else
                problems.push_back(key + " = " + value);
        }
    }
    return profile;
}
