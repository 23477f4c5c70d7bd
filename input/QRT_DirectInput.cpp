/*
 * Collects keyboard, mouse and joystick input from the platform layer into snapshots and event
 * lists that the query methods answer from. An Init method has to succeed first, since it starts
 * the platform service that all devices share. The Read methods then pump the platform's events
 * and overwrite what the previous read left, so KeyDown, KeyPressed and JoyButtonDown tell of the
 * last read, not of the present moment. Joysticks sit in a list whose index is their number for
 * callers, and an unplugged one keeps its place. Shutdown drops devices and snapshots and stops
 * the service.
 */
#include "input/QRT_DirectInput.h"

#include "input/JoystickConversion.h"
#include "input/KeyTranslation.h"
#include "platform/InputDevices.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr char kErrorCaption[] = "CQRT_DirectInput Error";
constexpr uint8_t kDown = 0x80;
constexpr int kWheelUnitsPerNotch = 120;

// The result is false in every case, so a caller can show the message and give up in one return
// statement.
bool Fail(const char* text)
{
    platform::ShowMessageBox(text, kErrorCaption, platform::MessageIcon::Warning);
    return false;
}

// The button offsets follow the three axes one by one: button 3 gives 12 + 3 = 15.
uint32_t MouseEventOffset(const platform::MouseEvent& event)
{
    switch (event.kind) {
    case platform::MouseEventKind::MoveX: return kMouseOffsetX;
    case platform::MouseEventKind::MoveY: return kMouseOffsetY;
    case platform::MouseEventKind::Wheel: return kMouseOffsetZ;
    case platform::MouseEventKind::Button: break;
    }
    return kMouseOffsetButton0 + uint32_t(event.button);
}

// Wheel notches are scaled to units of 120. One notch back, -1, becomes -120 and is stored as
// 0xFFFFFF88, so readers have to convert motion data to a signed 32-bit value first.
uint32_t MouseEventData(const platform::MouseEvent& event)
{
    switch (event.kind) {
    case platform::MouseEventKind::Wheel: return uint32_t(event.value * kWheelUnitsPerNotch);
    case platform::MouseEventKind::Button: return event.value ? kDown : 0;
    default: return uint32_t(event.value);
    }
}
} // namespace

// One slot of the joystick list. When ReadJoysticks reopens a device it replaces only the device
// pointer, so name, layout, axis ranges and button memory carry over to the device that came back.
struct CQRT_DirectInput::JoystickRecord {
    char name[260] = {};           // NUL-terminated product name
    uint8_t previousDown[128] = {}; // JoyButtonPressed's memory of each button
    JoystickState state;
    AxisRanges ranges;
    JoystickLayout layout = JoystickLayout::Native;
    std::unique_ptr<platform::Joystick> device;
};

CQRT_DirectInput& CQRT_DirectInput::Instance()
{
    static CQRT_DirectInput instance;
    return instance;
}

// Defined here rather than in the header because the vector of JoystickRecord needs the complete
// type, which only this file has.
CQRT_DirectInput::CQRT_DirectInput() = default;

CQRT_DirectInput::~CQRT_DirectInput() { Shutdown(); }

// Whichever Init method runs first starts the service, and the others find it running. A failed
// start leaves the flag unset, so the next Init call tries again.
bool CQRT_DirectInput::EnsureService(const char* failureText)
{
    if (!serviceStarted) {
        if (!platform::StartInputDevices())
            return Fail(failureText);
        serviceStarted = true;
    }
    return true;
}

// Refuses as soon as any Init method has started the service, so it cannot complete a partial
// setup: if a step fails after that point, Shutdown has to run before the next attempt. A failing
// step shows its own message box, followed by the one from here.
bool CQRT_DirectInput::Initialize(bool exclusiveInput)
{
    if (serviceStarted)
        return Fail("DirectInput has already been initialized");
    exclusive = exclusiveInput;
    if (!InitKeyboard(exclusiveInput))
        return Fail("Failed to Initialize the Keyboard");
    if (!InitMouse(exclusiveInput))
        return Fail("Failed to Initialize the Mouse");
    if (!InitJoysticks(exclusiveInput))
        return Fail("Failed to Initialize the Joystick");
    return true;
}

bool CQRT_DirectInput::InitKeyboard(bool exclusiveInput)
{
    if (keyboard)
        return Fail("DirectInput Keyboard has already been initialized");
    exclusive = exclusiveInput;
    if (!EnsureService("Failed to Create Main DirectInput Object"))
        return false;
    keyboard = true;
    return true;
}

bool CQRT_DirectInput::InitMouse(bool exclusiveInput)
{
    if (mouse)
        return Fail("DirectInput Mouse has already been Initialized.");
    exclusive = exclusiveInput;
    if (!EnsureService("Failed to Create the DirectInput Object."))
        return false;
    mouse = true;
    return true;
}

bool CQRT_DirectInput::InitJoysticks(bool exclusiveInput)
{
    // The list itself is the mark of an earlier call, so after a call that found no joystick this
    // may run again.
    if (!joysticks.empty())
        return Fail("DirectInput joysicks have already been initialized");
    exclusive = exclusiveInput;
    if (!EnsureService("Failed to Create the DirectInput Object."))
        return false;

    // Enumeration stops at a device that cannot be opened; the ones before it stay.
    const int count = std::min(platform::Joystick::Count(), kJoystickLimit);
    for (int index = 0; index < count; ++index) {
        std::unique_ptr<platform::Joystick> device = platform::Joystick::Open(index);
        if (!device)
            break;
        AddJoystick(std::move(device));
    }
    // Exclusive input means no background input. The setting names no device, so it also covers
    // joysticks that ReadJoysticks opens later.
    platform::SetJoystickBackgroundInput(!exclusive);
    return true;
}

// May reallocate the list, which moves the records: pointers handed out earlier by JoystickName
// and JoyState are not to be used after a joystick was added.
void CQRT_DirectInput::AddJoystick(std::unique_ptr<platform::Joystick> device)
{
    JoystickRecord& record = joysticks.emplace_back();
    // Copies at most 259 characters; the array starts zeroed, so a longer name is cut but still
    // ends in NUL.
    std::strncpy(record.name, device->Name().c_str(), sizeof record.name - 1);
    record.ranges[0] = kStickAxisRange;
    record.ranges[1] = kStickAxisRange;
    platform::JoystickSample sample; // for the number of axes
    device->Read(sample);
    record.layout = LayoutFor(device->VendorId(), device->ProductId(), sample.axisCount);
    // A joystick queried before its first read shows a centred stick and no buttons down.
    record.state = RestState(record.ranges);
    // Ownership passes on last, because the lines above still ask the device for its name, ids and
    // axes.
    record.device = std::move(device);
    hasJoystick = 1;
}

// A failing read skips the ones after it. Joysticks come last because ReadJoysticks is false when
// there are none; keyboard and mouse are up to date by then, even though the overall result is
// false.
bool CQRT_DirectInput::ReadAll()
{
    return ReadKeyboard() && ReadKeyboardEvents() && ReadMouse() && ReadMouseEvents() && ReadJoysticks();
}

bool CQRT_DirectInput::ReadKeyboard()
{
    if (!keyboard)
        return false;
    platform::PumpInputEvents();
    std::fill(std::begin(keyState), std::end(keyState), uint8_t(0));
    // Two keys can share a code, such as 49 and 50 for DIK_BACKSLASH. The loop only ever sets
    // entries after the clearing above, so the code counts as down if either key is held.
    for (int key = 0; key < platform::kKeyCount; ++key)
        if (const uint8_t code = DikFromKey(key); code != 0 && platform::KeyIsDown(key))
            keyState[code] = kDown;
    return true;
}

bool CQRT_DirectInput::ReadKeyboardEvents()
{
    if (!keyboard)
        return false;
    platform::PumpInputEvents();
    platform::KeyEvent taken[kEventBufferSize];
    const std::size_t takenCount = platform::TakeKeyEvents(taken, kEventBufferSize);
    std::fill(std::begin(keyEvents), std::end(keyEvents), DeviceEvent{});
    keyEventCount = 0;
    // Keys without a DIK code are dropped and the rest move up, so keyEventCount can be smaller
    // than takenCount. The sequence number grows only for events that are kept, and starts at 1.
    for (std::size_t i = 0; i < takenCount; ++i)
        if (const uint8_t code = DikFromKey(taken[i].key); code != 0)
            keyEvents[keyEventCount++] = DeviceEvent{code, taken[i].down ? kDown : 0u, taken[i].timeMs, ++keySequence, taken[i].counter};
    return true;
}

bool CQRT_DirectInput::ReadMouse()
{
    if (!mouse)
        return false;
    platform::PumpInputEvents();
    // The motion covers the time since the previous read, so a second read within one frame
    // replaces the movement that the first one got.
    const platform::MouseMotion motion = platform::TakeMouseMotion();
    mouseState.x = motion.dx;
    mouseState.y = motion.dy;
    mouseState.z = motion.wheel * kWheelUnitsPerNotch;
    // MouseState has room for eight buttons, so kMouseButtonCount must not exceed that.
    for (int button = 0; button < platform::kMouseButtonCount; ++button)
        mouseState.buttons[button] = platform::MouseButtonIsDown(button) ? kDown : 0;
    return true;
}

bool CQRT_DirectInput::ReadMouseEvents()
{
    if (!mouse)
        return false;
    platform::PumpInputEvents();
    platform::MouseEvent taken[kEventBufferSize];
    const std::size_t takenCount = platform::TakeMouseEvents(taken, kEventBufferSize);
    std::fill(std::begin(mouseEvents), std::end(mouseEvents), DeviceEvent{});
    mouseEventCount = uint32_t(takenCount);
    // Every mouse event has an offset, so none is dropped and the indices match those of the
    // platform's list.
    for (std::size_t i = 0; i < takenCount; ++i)
        mouseEvents[i] = DeviceEvent{MouseEventOffset(taken[i]), MouseEventData(taken[i]), taken[i].timeMs, ++mouseSequence, 0};
    return true;
}

bool CQRT_DirectInput::ReadJoysticks()
{
    if (!serviceStarted)
        return false;
    platform::PumpInputEvents();
    // Returning devices are looked for before new ones, so that they get back their old index
    // instead of a new one at the end. A slot whose device stays away keeps the old device object.
    for (JoystickRecord& record : joysticks)
        if (!record.device->Attached())
            if (std::unique_ptr<platform::Joystick> back = platform::Joystick::Reopen(record.device->Guid()))
                record.device = std::move(back);
    // Kept apart from the loop above because AddJoystick can reallocate the list, which would
    // invalidate that loop's iterator. Unplugged joysticks count towards the limit too.
    while (JoystickCount() < kJoystickLimit)
        if (std::unique_ptr<platform::Joystick> added = platform::Joystick::OpenNew())
            AddJoystick(std::move(added));
        else
            break;
    if (joysticks.empty())
        return false;
    for (JoystickRecord& record : joysticks) {
        platform::JoystickSample sample;
        // A failed read replaces the state with the rest state, so an unplugged joystick does not
        // keep its last direction or buttons held.
        record.state = record.device->Read(sample) ? ConvertSample(sample, record.layout, record.ranges) : RestState(record.ranges);
    }
    return true;
}

bool CQRT_DirectInput::KeyDown(uint8_t code) const { return (keyState[code] & kDown) != 0; }

// Looks at events, not at the held state, so a key pressed and released between two reads still
// counts. Asking does not use up the press.
bool CQRT_DirectInput::KeyPressed(uint8_t code) const
{
    return std::any_of(keyEvents, keyEvents + keyEventCount,
                       [code](const DeviceEvent& event) { return event.offset == code && (event.data & kDown) != 0; });
}

// Remembers the newest press handed out for each key. With down, up, down buffered as 5, 6 and 7,
// the first call takes 5, the second takes 7 and the third returns false. Shutdown resets neither
// keySequence nor this memory, so presses after a restart still count as newer.
bool CQRT_DirectInput::TakeKeyPress(uint8_t code)
{
    for (uint32_t i = 0; i < keyEventCount; ++i) {
        const DeviceEvent& event = keyEvents[i];
        if (event.offset == code && (event.data & kDown) != 0 && event.sequence > takenPressSequence[code]) {
            takenPressSequence[code] = event.sequence;
            return true;
        }
    }
    return false;
}

int CQRT_DirectInput::JoystickCount() const { return static_cast<int>(joysticks.size()); }

// The common bounds check of the joystick queries; callers test for null before they touch the
// record.
const CQRT_DirectInput::JoystickRecord* CQRT_DirectInput::Record(int joystick) const
{
    if (joystick < 0 || joystick >= JoystickCount())
        return nullptr;
    return &joysticks[std::size_t(joystick)];
}

bool CQRT_DirectInput::JoyButtonDown(uint8_t button, int joystick) const
{
    const JoystickRecord* record = Record(joystick);
    return record && button < sizeof record->state.buttons && (record->state.buttons[button] & kDown) != 0;
}

// The memory belongs to the button, not to the caller, so of two callers asking about one press
// only the first gets true. A release is noticed only by a call made while the button is up.
bool CQRT_DirectInput::JoyButtonPressed(uint8_t button, int joystick)
{
    if (!Record(joystick) || button >= sizeof JoystickState::buttons)
        return false;
    uint8_t& previous = joysticks[std::size_t(joystick)].previousDown[button];
    if (!JoyButtonDown(button, joystick)) {
        previous = 0;
        return false;
    }
    if (previous)
        return false;
    previous = 1;
    return true;
}

// Any deflection other than 0 counts, so the dead zone has to be removed from the state
// beforehand. Opposite directions cannot both be true, but a diagonal answers true for two of
// them.
bool CQRT_DirectInput::JoyDirection(int direction, int joystick) const
{
    const JoystickRecord* record = Record(joystick);
    if (!record)
        return false;
    switch (direction) {
    case kJoyRight: return record->state.x >= 1;
    case kJoyLeft: return record->state.x < 0;
    case kJoyUp: return record->state.y < 0;
    case kJoyDown: return record->state.y > 0;
    default: return false;
    }
}

// Asks the device itself rather than the last state read.
bool CQRT_DirectInput::JoystickAttached(int joystick) const
{
    const JoystickRecord* record = Record(joystick);
    return record && record->device->Attached();
}

const char* CQRT_DirectInput::JoystickName(int joystick) const
{
    const JoystickRecord* record = Record(joystick);
    return record ? record->name : nullptr;
}

std::string CQRT_DirectInput::JoystickGuid(int joystick) const
{
    const JoystickRecord* record = Record(joystick);
    return record ? record->device->Guid() : std::string();
}

const JoystickState* CQRT_DirectInput::JoyState(int joystick) const
{
    const JoystickRecord* record = Record(joystick);
    return record ? &record->state : nullptr;
}

uint16_t CQRT_DirectInput::JoystickVendorId(int joystick) const
{
    const JoystickRecord* record = Record(joystick);
    return record ? record->device->VendorId() : 0;
}

uint16_t CQRT_DirectInput::JoystickProductId(int joystick) const
{
    const JoystickRecord* record = Record(joystick);
    return record ? record->device->ProductId() : 0;
}

void CQRT_DirectInput::Shutdown()
{
    // The joysticks are closed while the service is still running, before it is stopped below.
    joysticks.clear();
    keyboard = false;
    mouse = false;
    if (serviceStarted) {
        platform::StopInputDevices();
        serviceStarted = false;
    }
    // A later Initialize starts from the constructed state.
    hasJoystick = 0;
    std::fill(std::begin(keyState), std::end(keyState), uint8_t(0));
    std::fill(std::begin(keyEvents), std::end(keyEvents), DeviceEvent{});
    std::fill(std::begin(mouseEvents), std::end(mouseEvents), DeviceEvent{});
    keyEventCount = 0;
    mouseEventCount = 0;
    mouseState = MouseState{};
}
