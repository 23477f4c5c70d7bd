#include "input/Guitar.h"

#include "input/GuitarIds.h"
#include "input/QRT_DirectInput.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
// A latched control: true once, then false until the condition was false in some call.
bool Latch(uint8_t& latch, bool condition)
{
    if (!condition) {
        latch = 0;
        return false;
    }
    if (latch)
        return false;
    latch = 1;
    return true;
}
} // namespace

CGuitar& CGuitar::Instance()
{
    static CGuitar guitar;
    return guitar;
}

CGuitar::CGuitar() : keyboardProfile(BuiltInProfile(kInputKeyboard)), input(&CQRT_DirectInput::Instance()) {}

void CGuitar::Initialize()
{
    input = &CQRT_DirectInput::Instance();
    std::fill(std::begin(latches), std::end(latches), uint8_t(0));
    std::fill(std::begin(fretWasDown), std::end(fretWasDown), false);
    devices.clear();
    ReloadProfiles();
}

void CGuitar::ReloadProfiles()
{
    const std::optional<ControllerProfile> saved = profileSource ? profileSource(kKeyboardProfileId, "Keyboard") : std::nullopt;
    keyboardProfile = saved ? *saved : BuiltInProfile(kInputKeyboard);
    for (std::size_t i = 0; i < devices.size(); ++i)
        devices[i].profile = ProfileFor(int(i));
    Discover();
}

InputMode CGuitar::KindOf(int joystick) const
{
    const char* name = input->JoystickName(joystick); // a 260-byte buffer
    if (name && std::memcmp(name, kGuitarProductName, sizeof kGuitarProductName) == 0)
        return kInputGuitar;
    if (input->JoystickVendorId(joystick) == kGuitarVendorId && input->JoystickProductId(joystick) == kGuitarProductId)
        return kInputGuitar;
    return kInputJoystick;
}

ControllerProfile CGuitar::ProfileFor(int joystick) const
{
    if (profileSource) {
        const char* name = input->JoystickName(joystick);
        if (std::optional<ControllerProfile> saved = profileSource(input->JoystickGuid(joystick), name ? name : ""))
            return *saved;
    }
    return BuiltInProfile(KindOf(joystick));
}

void CGuitar::Discover() const
{
    while (int(devices.size()) < input->JoystickCount()) {
        const int joystick = int(devices.size());
        devices.push_back({KindOf(joystick), ProfileFor(joystick)});
    }
}

InputMode CGuitar::Mode() const
{
    Discover();
    return devices.empty() ? kInputKeyboard : devices.front().kind;
}

int CGuitar::PlayingJoystick() const
{
    Discover();
    for (int joystick = 0; joystick < int(devices.size()); ++joystick)
        if (input->JoystickAttached(joystick))
            return joystick;
    return -1;
}

const ControllerProfile& CGuitar::JoystickProfile(int joystick) const
{
    Discover();
    return joystick >= 0 && joystick < int(devices.size()) ? devices[std::size_t(joystick)].profile : keyboardProfile;
}

const ControllerProfile& CGuitar::ActiveProfile() const { return JoystickProfile(PlayingJoystick()); }

const JoystickState& CGuitar::Stick() const
{
    static const JoystickState kNone;
    const JoystickState* state = input->JoyState(PlayingJoystick());
    return state ? *state : kNone;
}

bool CGuitar::Held(Action action) const
{
    return BindingHeld(ActiveProfile()[action], Stick(), input->KeyState());
}

bool CGuitar::Latched(Action action) { return Latch(latches[static_cast<int>(action)], Held(action)); }

bool CGuitar::Pressed(Action action)
{
    const ControlBinding& binding = ActiveProfile()[action];
    switch (binding.kind) {
    case ControlBinding::Kind::Button: return input->JoyButtonPressed(uint8_t(binding.index), PlayingJoystick());
    case ControlBinding::Kind::Key: return input->TakeKeyPress(uint8_t(binding.index));
    default: return Latched(action);
    }
}

bool CGuitar::Confirm()
{
    input->ReadJoysticks();
    return Pressed(Action::Green);
}

bool CGuitar::Back() { return Pressed(Action::Back); }
bool CGuitar::Start() { return Pressed(Action::Start); }

bool CGuitar::FretGreen() const { return Held(Action::Green); }
bool CGuitar::FretRed() const { return Held(Action::Red); }
bool CGuitar::FretYellow() const { return Held(Action::Yellow); }
bool CGuitar::FretBlue() const { return Held(Action::Blue); }
bool CGuitar::FretOrange() const { return Held(Action::Orange); }

bool CGuitar::Cast(Action action) { return ActiveProfile().latchedCasts ? Latched(action) : Held(action); }

bool CGuitar::CastHealing() { return Cast(Action::CastHealing); }
bool CGuitar::CastDamage() { return Cast(Action::CastDamage); }
bool CGuitar::CastAttack() { return Cast(Action::CastAttack); }
bool CGuitar::CastDefense() { return Cast(Action::CastDefense); }

bool CGuitar::StrumUp() { return Latched(Action::StrumUp); }
bool CGuitar::StrumDown() { return Latched(Action::StrumDown); }

bool CGuitar::Strum()
{
    input->ReadJoysticks();
    return StrumUp() || StrumDown();
}

std::vector<PlayEvent> CGuitar::TakePlayEvents()
{
    std::vector<PlayEvent> events;
    if (PlayingJoystick() < 0) {
        // The platform passes no auto-repeats: every key-down is a press.
        const auto isKey = [this](Action action, uint32_t code) {
            const ControlBinding& binding = keyboardProfile[action];
            return binding.kind == ControlBinding::Kind::Key && uint32_t(binding.index) == code;
        };
        for (uint32_t i = 0; i < input->KeyEventCount(); ++i) {
            const DeviceEvent& event = input->KeyEvents()[i];
            const bool down = (event.data & 0x80u) != 0;
            for (int lane = 0; lane < 5; ++lane)
                if (isKey(kFretActions[lane], event.offset))
                    events.push_back({down ? PlayEvent::kFretDown : PlayEvent::kFretUp, lane, event.counter});
            if (down && (isKey(Action::StrumUp, event.offset) || isKey(Action::StrumDown, event.offset)))
                events.push_back({PlayEvent::kStrum, 0, event.counter});
        }
        return events;
    }
    const int64_t now = platform::PerformanceCounter();
    for (int lane = 0; lane < 5; ++lane) {
        const bool down = Held(kFretActions[lane]);
        if (fretWasDown[lane] == down)
            continue;
        fretWasDown[lane] = down;
        events.push_back({down ? PlayEvent::kFretDown : PlayEvent::kFretUp, lane, now});
    }
    if (Strum())
        events.push_back({PlayEvent::kStrum, 0, now});
    return events;
}
