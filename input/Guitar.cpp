/*
 * Answers whether an action is held, pressed, latched or cast by looking up its binding in a
 * device's profile and testing it against the input wrapper's readings. The public queries ask the
 * first attached joystick and the keyboard through the On methods, where stick -1 means the
 * keyboard, and join the two answers. Device entries are filled in on demand under the wrapper's
 * joystick numbers. Latches and remembered fret states last between calls, so asking a latched
 * query changes what the next caller gets.
 */
#include "input/Guitar.h"

#include "input/GuitarIds.h"
#include "input/QRT_DirectInput.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>
#include <iterator>


CGuitar& CGuitar::Instance()
{
    static CGuitar guitar;
    return guitar;
}

CGuitar::CGuitar() : keyboardProfile(BuiltInProfile(kInputKeyboard)), input(&CQRT_DirectInput::Instance()) {}

// Emptying the device list first makes the Discover inside ReloadProfiles look at every joystick
// afresh. A profile source set after this counts for known devices from the next ReloadProfiles.
void CGuitar::Initialize()
{
    input = &CQRT_DirectInput::Instance();
    std::fill(std::begin(joystickLatches), std::end(joystickLatches), uint8_t(0));
    std::fill(std::begin(keyboardLatches), std::end(keyboardLatches), uint8_t(0));
    std::fill(std::begin(fretWasDown), std::end(fretWasDown), false);
    devices.clear();
    lastPlaying = -1;
    ReloadProfiles();
}

void CGuitar::ReloadProfiles()
{
    const std::optional<ControllerProfile> saved = profileSource ? profileSource(kKeyboardProfileId, "Keyboard") : std::nullopt;
    keyboardProfile = saved ? *saved : BuiltInProfile(kInputKeyboard);
    // Known devices keep their kind and get a new profile. Discover comes after, as the devices it
    // adds ask the source themselves.
    for (std::size_t i = 0; i < devices.size(); ++i)
        devices[i].profile = ProfileFor(int(i));
    Discover();
}

// The compare includes the closing NUL, so a longer name that merely starts the same is no match.
// Other names fall through to the USB ids.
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

// Entry i has to describe the wrapper's joystick i, so an unplugged device keeps its entry. Adding
// one may move the vector's storage, which ends references handed out by JoystickProfile.
void CGuitar::Discover() const
{
    while (int(devices.size()) < input->JoystickCount()) {
        const int joystick = int(devices.size());
        devices.push_back({KindOf(joystick), ProfileFor(joystick)});
    }
}

// Goes by the first entry even after that joystick is unplugged, unlike PlayingJoystick, which
// skips detached ones.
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

bool CGuitar::TakeControllerLost()
{
    const int playing = PlayingJoystick();
    // A change of player alone is no loss. If 0 is unplugged and 1 takes over, this is true; if 0
    // is attached again and takes over while 1 is still attached, it is false.
    const bool lost = lastPlaying >= 0 && playing != lastPlaying && !input->JoystickAttached(lastPlaying);
    lastPlaying = playing;
    return lost;
}

const ControllerProfile& CGuitar::JoystickProfile(int joystick) const
{
    Discover();
    return joystick >= 0 && joystick < int(devices.size()) ? devices[std::size_t(joystick)].profile : keyboardProfile;
}

const ControllerProfile& CGuitar::ActiveProfile() const { return JoystickProfile(PlayingJoystick()); }

bool CGuitar::HeldOn(int stick, Action action) const
{
    static const JoystickState kRest;
    const JoystickState* state = stick >= 0 ? input->JoyState(stick) : nullptr;
    return BindingHeld(JoystickProfile(stick)[action], state ? *state : kRest, input->KeyState());
}

bool CGuitar::LatchedOn(int stick, Action action)
{
    // One set serves whichever joystick plays and one the keyboard, so a control held on one side
    // does not block the other.
    uint8_t* latches = stick >= 0 ? joystickLatches : keyboardLatches;
    return LatchOnce(latches[static_cast<int>(action)], HeldOn(stick, action));
}

// Buttons and keys go to the wrapper's own press tracking. Hats and axes use the action's latch,
// which Latched uses too, so whichever of the two asks first gets the press.
bool CGuitar::PressedOn(int stick, Action action)
{
    const ControlBinding& binding = JoystickProfile(stick)[action];
    switch (binding.kind) {
    case ControlBinding::Kind::Button: return input->JoyButtonPressed(uint8_t(binding.index), stick);
    case ControlBinding::Kind::Key: return input->TakeKeyPress(uint8_t(binding.index));
    default: return LatchedOn(stick, action);
    }
}

bool CGuitar::CastOn(int stick, Action action)
{
    return JoystickProfile(stick).latchedCasts ? LatchedOn(stick, action) : HeldOn(stick, action);
}

bool CGuitar::Held(Action action) const
{
    const int stick = PlayingJoystick();
    return (stick >= 0 && HeldOn(stick, action)) || HeldOn(-1, action);
}

bool CGuitar::Pressed(Action action)
{
    const int stick = PlayingJoystick();
    // Stored before the keyboard is asked, so that a yes from one side does not skip the other and
    // leave its press or latch for a later call.
    const bool onJoystick = stick >= 0 && PressedOn(stick, action);
    return PressedOn(-1, action) || onJoystick;
}

bool CGuitar::Latched(Action action)
{
    const int stick = PlayingJoystick();
    const bool onJoystick = stick >= 0 && LatchedOn(stick, action);
    return LatchedOn(-1, action) || onJoystick;
}

bool CGuitar::Cast(Action action)
{
    const int stick = PlayingJoystick();
    const bool onJoystick = stick >= 0 && CastOn(stick, action);
    return CastOn(-1, action) || onJoystick;
}

bool CGuitar::Confirm()
{
    input->ReadJoysticks();
    return Pressed(Action::Green);
}

bool CGuitar::Back() { return Pressed(Action::Back); }
bool CGuitar::Start() { return Pressed(Action::Start); }

std::string CGuitar::TypedLetters(LetterKeys keys)
{
    // The keys of the letters, A to Z, as the keyboard reports them.
    static constexpr uint8_t kLetterKeys[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                                                DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                                                DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
    // The kind is checked because index also holds button numbers: Green on button 30 must not
    // hold back the letter A, whose key code is 30.
    const auto isMenuControl = [this](uint32_t code) {
        for (Action action : {Action::Green, Action::Back}) {
            const ControlBinding& binding = keyboardProfile[action];
            if (binding.kind == ControlBinding::Kind::Key && uint32_t(binding.index) == code)
                return true;
        }
        return false;
    };
    std::string letters;
    for (uint32_t i = 0; i < input->KeyEventCount(); ++i) {
        const DeviceEvent& event = input->KeyEvents()[i];
        if ((event.data & 0x80u) == 0 || (keys == LetterKeys::ExceptMenuControls && isMenuControl(event.offset)))
            continue;
        // The press is taken only after the letter matches, so presses of other keys stay for
        // later askers.
        for (int letter = 0; letter < 26; ++letter)
            if (event.offset == kLetterKeys[letter] && input->TakeKeyPress(kLetterKeys[letter]))
                letters += static_cast<char>('A' + letter);
    }
    return letters;
}

bool CGuitar::EraseTyped() const { return input->KeyPressed(DIK_BACK) || input->KeyPressed(DIK_ESCAPE); }

bool CGuitar::FretGreen() const { return Held(Action::Green); }
bool CGuitar::FretRed() const { return Held(Action::Red); }
bool CGuitar::FretYellow() const { return Held(Action::Yellow); }
bool CGuitar::FretBlue() const { return Held(Action::Blue); }
bool CGuitar::FretOrange() const { return Held(Action::Orange); }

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
    // The keyboard's from its events, each at its own time. The platform passes no
    // auto-repeats: every key-down is a press.
    const auto isKey = [this](Action action, uint32_t code) {
        const ControlBinding& binding = keyboardProfile[action];
        return binding.kind == ControlBinding::Kind::Key && uint32_t(binding.index) == code;
    };
    // These events are looked at, not taken, so the same key press can still answer Pressed. A key
    // bound to both strum directions gives one strum.
    for (uint32_t i = 0; i < input->KeyEventCount(); ++i) {
        const DeviceEvent& event = input->KeyEvents()[i];
        const bool down = (event.data & 0x80u) != 0;
        for (int lane = 0; lane < 5; ++lane)
            if (isKey(kFretActions[lane], event.offset))
                events.push_back({down ? PlayEvent::kFretDown : PlayEvent::kFretUp, lane, event.counter});
        if (down && (isKey(Action::StrumUp, event.offset) || isKey(Action::StrumDown, event.offset)))
            events.push_back({PlayEvent::kStrum, 0, event.counter});
    }
    // The joystick's from the change of its state, at the time of the read.
    input->ReadJoysticks();
    const int stick = PlayingJoystick();
    if (stick < 0)
        return events;
    const int64_t now = platform::PerformanceCounter();
    // A held fret gives one event going down and one coming up. Frets are added ahead of the
    // strum, so a chord fretted and strummed within one read lists its frets first, under the same
    // counter.
    for (int lane = 0; lane < 5; ++lane) {
        const bool down = HeldOn(stick, kFretActions[lane]);
        if (fretWasDown[lane] == down)
            continue;
        fretWasDown[lane] = down;
        events.push_back({down ? PlayEvent::kFretDown : PlayEvent::kFretUp, lane, now});
    }
    // Shares its latches with StrumUp and StrumDown, so a strum they already reported is not
    // repeated. A call adds at most one joystick strum.
    const bool strumUp = LatchedOn(stick, Action::StrumUp);
    if (strumUp || LatchedOn(stick, Action::StrumDown))
        events.push_back({PlayEvent::kStrum, 0, now});
    return events;
}
