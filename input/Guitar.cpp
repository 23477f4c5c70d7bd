#include "input/Guitar.h"

#include "input/GuitarIds.h"
#include "input/QRT_DirectInput.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
constexpr int kFirstJoystick = 0;
constexpr uint32_t kPovUp = 0;
constexpr uint32_t kPovDown = 18000;
// Cast controls no fret, strum or menu query uses: the guitar's select button, and two
// buttons of other joysticks, so that every spell has a control of its own.
constexpr uint8_t kGuitarAttackButton = 6;
constexpr uint8_t kJoystickAttackButton = 4;
constexpr uint8_t kJoystickDefenseButton = 6;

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

CGuitar::CGuitar() : input(&CQRT_DirectInput::Instance()) {}

void CGuitar::Initialize()
{
    input = &CQRT_DirectInput::Instance();
    tiltUpLimit = kTiltUpLimit;
    tiltBase = kTiltBase;
    strumUpLatch = strumDownLatch = 0;
    healingLatch = damageLatch = attackLatch = defenseLatch = 0;
    std::fill(std::begin(fretWasDown), std::end(fretWasDown), false);
    if (!input->HasJoystick())
        mode = kInputKeyboard;
    else
        mode = IsGuitar() ? kInputGuitar : kInputJoystick;
}

bool CGuitar::IsGuitar() const
{
    const char* name = input->JoystickName(kFirstJoystick); // a 260-byte buffer
    if (name && std::memcmp(name, kGuitarProductName, sizeof kGuitarProductName) == 0)
        return true;
    return input->JoystickVendorId(kFirstJoystick) == kGuitarVendorId &&
           input->JoystickProductId(kFirstJoystick) == kGuitarProductId;
}

InputMode CGuitar::ActiveMode() const
{
    if (mode != kInputKeyboard && !input->JoystickAttached(kFirstJoystick))
        return kInputKeyboard;
    return Mode();
}

const JoystickState& CGuitar::Stick() const
{
    static const JoystickState kNone;
    const JoystickState* state = input->JoyState(kFirstJoystick);
    return state ? *state : kNone;
}

bool CGuitar::Held(uint8_t guitarButton, uint8_t joystickButton, uint8_t key) const
{
    switch (ActiveMode()) {
    case kInputGuitar: return input->JoyButtonDown(guitarButton, kFirstJoystick);
    case kInputJoystick: return input->JoyButtonDown(joystickButton, kFirstJoystick);
    default: return input->KeyDown(key);
    }
}

bool CGuitar::Pressed(uint8_t guitarButton, uint8_t joystickButton, uint8_t key)
{
    switch (ActiveMode()) {
    case kInputGuitar: return input->JoyButtonPressed(guitarButton, kFirstJoystick);
    case kInputJoystick: return input->JoyButtonPressed(joystickButton, kFirstJoystick);
    default: return input->TakeKeyPress(key);
    }
}

bool CGuitar::Confirm()
{
    input->ReadJoysticks();
    return Pressed(0, 5, DIK_A);
}

bool CGuitar::Back() { return Pressed(1, 1, DIK_S); }
bool CGuitar::Start() { return Pressed(7, 7, DIK_RETURN); }

bool CGuitar::FretGreen() const { return Held(0, 5, DIK_A); }
bool CGuitar::FretRed() const { return Held(1, 1, DIK_S); }
bool CGuitar::FretYellow() const { return Held(3, 0, DIK_D); }
bool CGuitar::FretBlue() const { return Held(2, 2, DIK_F); }
bool CGuitar::FretOrange() const { return Held(4, 3, DIK_G); }

bool CGuitar::Cast(uint8_t& latch, bool guitarGesture, uint8_t joystickButton, uint8_t key)
{
    switch (ActiveMode()) {
    case kInputGuitar: return Latch(latch, guitarGesture);
    case kInputJoystick: return input->JoyButtonDown(joystickButton, kFirstJoystick);
    default: return input->KeyDown(key);
    }
}

bool CGuitar::CastHealing() { return Cast(healingLatch, Stick().ry < tiltUpLimit, 5, DIK_Q); }
bool CGuitar::CastDamage() { return Cast(damageLatch, Stick().z >= kDamageThreshold, 3, DIK_W); }
bool CGuitar::CastAttack()
{
    return Cast(attackLatch, input->JoyButtonDown(kGuitarAttackButton, kFirstJoystick), kJoystickAttackButton, DIK_E);
}
bool CGuitar::CastDefense()
{
    return Cast(defenseLatch, Stick().z < tiltBase + kDefenseOffset, kJoystickDefenseButton, DIK_R);
}

bool CGuitar::StrumBar(uint8_t& latch, uint32_t guitarPov, bool stickTowards, uint8_t key)
{
    switch (ActiveMode()) {
    case kInputGuitar: return Latch(latch, Stick().pov[0] == guitarPov);
    case kInputJoystick: return Latch(latch, stickTowards);
    default: return Latch(latch, input->KeyDown(key));
    }
}

bool CGuitar::StrumUp() { return StrumBar(strumUpLatch, kPovUp, Stick().y < 0, DIK_UP); }
bool CGuitar::StrumDown() { return StrumBar(strumDownLatch, kPovDown, Stick().y > 0, DIK_DOWN); }

bool CGuitar::StrumHeld(int direction) const
{
    const bool up = direction < 0;
    switch (ActiveMode()) {
    case kInputGuitar: return Stick().pov[0] == (up ? kPovUp : kPovDown);
    case kInputJoystick: return up ? Stick().y < 0 : Stick().y > 0;
    default: return input->KeyDown(up ? DIK_UP : DIK_DOWN);
    }
}

bool CGuitar::Strum()
{
    input->ReadJoysticks();
    return StrumUp() || StrumDown();
}

std::vector<PlayEvent> CGuitar::TakePlayEvents()
{
    std::vector<PlayEvent> events;
    constexpr uint8_t kFretKeys[5] = {DIK_A, DIK_S, DIK_D, DIK_F, DIK_G};
    constexpr uint8_t kStrumKeys[2] = {DIK_UP, DIK_DOWN};
    const auto fretChange = [&](int lane, bool down, int64_t counter) {
        if (fretWasDown[lane] == down)
            return;
        fretWasDown[lane] = down;
        events.push_back({down ? PlayEvent::kFretDown : PlayEvent::kFretUp, lane, counter});
    };
    if (ActiveMode() == kInputKeyboard) {
        // The platform passes no auto-repeats: every key-down is a press.
        for (uint32_t i = 0; i < input->KeyEventCount(); ++i) {
            const DeviceEvent& event = input->KeyEvents()[i];
            const bool down = (event.data & 0x80u) != 0;
            for (int lane = 0; lane < 5; ++lane)
                if (event.offset == kFretKeys[lane])
                    events.push_back({down ? PlayEvent::kFretDown : PlayEvent::kFretUp, lane, event.counter});
            if (down && (event.offset == kStrumKeys[0] || event.offset == kStrumKeys[1]))
                events.push_back({PlayEvent::kStrum, 0, event.counter});
        }
        return events;
    }
    const int64_t now = platform::PerformanceCounter();
    const bool frets[5] = {FretGreen(), FretRed(), FretYellow(), FretBlue(), FretOrange()};
    for (int lane = 0; lane < 5; ++lane)
        fretChange(lane, frets[lane], now);
    if (Strum())
        events.push_back({PlayEvent::kStrum, 0, now});
    return events;
}
