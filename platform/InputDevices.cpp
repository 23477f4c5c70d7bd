/*
 * Moves input events from SDL's queue into one shared InputState, from which the query and Take
 * functions answer. PumpInputEvents drives this: HandleKey and HandleMouse update the held states
 * and the accumulated motion and append to the pending queues, which the Take calls empty. Until
 * the next pump, the answers do not follow the devices. Joysticks work differently: Read polls the
 * device through SDL, and the shared state only records which devices are open, so that Reopen and
 * OpenNew can pass over them.
 */
#include "platform/InputDevices.h"

#include "platform/Clock.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace platform {
namespace {
// These equalities let SDL's hat values and scancodes be stored and used as indices without
// translation.
static_assert(kHatUp == SDL_HAT_UP && kHatRight == SDL_HAT_RIGHT && kHatDown == SDL_HAT_DOWN && kHatLeft == SDL_HAT_LEFT);
static_assert(kKeyCount == SDL_NUM_SCANCODES);

constexpr Uint32 kStartFlags = SDL_INIT_EVENTS | SDL_INIT_JOYSTICK;
// Queued events beyond this are dropped while nobody takes them.
constexpr std::size_t kPendingLimit = 256;

// Lasts from the first start to the last stop; the next first start replaces it with a fresh one.
struct InputState {
    int starts = 0;
    bool keys[kKeyCount] = {};
    bool mouseButtons[kMouseButtonCount] = {};
    MouseMotion motion;
    std::deque<KeyEvent> keyEvents;
    std::deque<MouseEvent> mouseEvents;
    std::vector<SDL_JoystickID> openJoysticks; // the devices a Joystick holds
};

// Never destroyed: the static services that stop input at exit may outlive any static here.
InputState& State()
{
    static InputState* state = new InputState;
    return *state;
}

template <typename Event>
void Queue(std::deque<Event>& queue, const Event& event)
{
    // A full queue drops the newest event. The held states stay right even so, because the
    // handlers set them apart from the queue.
    if (queue.size() < kPendingLimit)
        queue.push_back(event);
}

template <typename Event>
std::size_t Take(std::deque<Event>& queue, Event* out, std::size_t maxEvents)
{
    const std::size_t count = std::min(queue.size(), maxEvents);
    std::copy_n(queue.begin(), count, out);
    queue.clear();
    return count;
}

// Takes the events of types first..last from the queue, a batch at a time.
template <typename Handler>
void Drain(Uint32 first, Uint32 last, Handler handle)
{
    SDL_Event batch[64];
    int count;
    while ((count = SDL_PeepEvents(batch, 64, SDL_GETEVENT, first, last)) > 0)
        for (int i = 0; i < count; ++i)
            handle(batch[i]);
}

// An event's time on the platform clock: its age on SDL's tick clock before now. The manual
// clock of the tests knows no real age: an event happens when it is taken.
int64_t EventCounter(Uint32 timestamp)
{
    const int64_t now = PerformanceCounter();
    if (IsManualClock())
        return now;
    // The unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32
    // ms. A timestamp later than now comes out negative and counts as age 0.
    const int64_t ageMs = std::max<int64_t>(0, static_cast<int32_t>(SDL_GetTicks() - timestamp));
    // Multiplying first keeps the precision: 5 ms at 1,000,000,000 counts a second is 5,000,000
    // counts.
    return now - ageMs * PerformanceFrequency() / 1000;
}

void HandleKey(const SDL_KeyboardEvent& key)
{
    const int code = key.keysym.scancode;
    // Scancode 0 is SDL's unknown key. Skipping repeats leaves one down event for a key that is
    // held.
    if (code <= 0 || code >= kKeyCount || key.repeat)
        return;
    const bool down = key.type == SDL_KEYDOWN;
    State().keys[code] = down;
    Queue(State().keyEvents, KeyEvent{code, down, key.timestamp, EventCounter(key.timestamp)});
}

// SDL numbers the buttons left 1, middle 2, right 3, then the side buttons.
int MouseButtonIndex(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Side buttons 4 and 5 become 3 and 4. A button 0 would become -1, which HandleMouse rejects.
    default: return sdlButton - 1;
    }
}

void HandleMouse(const SDL_Event& event)
{
    InputState& state = State();
    switch (event.type) {
    case SDL_MOUSEMOTION:
        state.motion.dx += event.motion.xrel;
        state.motion.dy += event.motion.yrel;
        // Each axis is an event of its own, so a diagonal move queues two with the same time, and
        // an axis that did not move queues none.
        if (event.motion.xrel != 0)
            Queue(state.mouseEvents, MouseEvent{MouseEventKind::MoveX, 0, event.motion.xrel, event.motion.timestamp});
        if (event.motion.yrel != 0)
            Queue(state.mouseEvents, MouseEvent{MouseEventKind::MoveY, 0, event.motion.yrel, event.motion.timestamp});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = MouseButtonIndex(event.button.button);
        if (button < 0 || button >= kMouseButtonCount)
            break;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        state.mouseButtons[button] = down;
        Queue(state.mouseEvents, MouseEvent{MouseEventKind::Button, button, down ? 1 : 0, event.button.timestamp});
        break;
    }
    case SDL_MOUSEWHEEL: {
        // With flipped (natural) scrolling SDL reports the opposite sign; negating it keeps away
        // from the user positive.
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (notches == 0)
            break;
        state.motion.wheel += notches;
        Queue(state.mouseEvents, MouseEvent{MouseEventKind::Wheel, 0, notches, event.wheel.timestamp});
        break;
    }
    default: break;
    }
}

SDL_Joystick* Device(void* device) { return static_cast<SDL_Joystick*>(device); }

// Whether a Joystick holds the device at that enumeration index.
bool IsOpen(int index)
{
    const std::vector<SDL_JoystickID>& open = State().openJoysticks;
    // Compares instance IDs because enumeration indices shift as devices come and go.
    return std::find(open.begin(), open.end(), SDL_JoystickGetDeviceInstanceID(index)) != open.end();
}

std::string GuidText(SDL_JoystickGUID guid)
{
    // Room for the 32 hex digits of the 16-byte GUID and the terminating null.
    char text[33] = {};
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return text;
}
} // namespace

bool StartInputDevices()
{
    if (SDL_InitSubSystem(kStartFlags) != 0)
        return false;
    // Clears keys, buttons and events left from an earlier session, so that nothing seems held at
    // the start. A nested start keeps the current state.
    if (State().starts == 0)
        State() = InputState{};
    ++State().starts;
    return true;
}

void StopInputDevices()
{
    // SDL counts the starts of each subsystem, so a stop without a matching start must not reach
    // SDL, where it could undo a start made elsewhere.
    if (State().starts == 0)
        return;
    --State().starts;
    SDL_QuitSubSystem(kStartFlags);
}

void SetJoystickBackgroundInput(bool allowed)
{
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, allowed ? "1" : "0");
}

void PumpInputEvents()
{
    // The queue is filled and the joystick states refreshed before anything is drained, so this
    // call already sees the newest input.
    SDL_PumpEvents();
    SDL_JoystickUpdate();
    // The three ranges adjoin, from the key events up to the finger events; window and quit events
    // have lower type numbers and stay queued. Text events fall into the first range and are
    // discarded. Keys are handled before the mouse whatever order they arrived in, so only the
    // timestamps relate the two.
    Drain(SDL_KEYDOWN, SDL_MOUSEMOTION - 1, [](const SDL_Event& event) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            HandleKey(event.key);
    });
    Drain(SDL_MOUSEMOTION, SDL_JOYAXISMOTION - 1, HandleMouse);
    // Joystick states are read from the devices; their events only need taking away.
    Drain(SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1, [](const SDL_Event&) {});
}

bool KeyIsDown(int key) { return key >= 0 && key < kKeyCount && State().keys[key]; }

std::string KeyName(int key)
{
    if (key <= 0 || key >= kKeyCount)
        return {};
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
}

std::size_t TakeKeyEvents(KeyEvent* events, std::size_t maxEvents)
{
    return Take(State().keyEvents, events, maxEvents);
}

bool MouseButtonIsDown(int button)
{
    return button >= 0 && button < kMouseButtonCount && State().mouseButtons[button];
}

// Reads and zeroes in one step, so motion is handed out once.
MouseMotion TakeMouseMotion() { return std::exchange(State().motion, MouseMotion{}); }

std::size_t TakeMouseEvents(MouseEvent* events, std::size_t maxEvents)
{
    return Take(State().mouseEvents, events, maxEvents);
}

// SDL returns a negative number on error; as 0 it leaves the search loops with nothing to do.
int Joystick::Count() { return std::max(SDL_NumJoysticks(), 0); }

std::unique_ptr<Joystick> Joystick::Open(int index)
{
    SDL_Joystick* device = SDL_JoystickOpen(index);
    if (!device)
        return nullptr;
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<Joystick>(new Joystick(device));
}

std::unique_ptr<Joystick> Joystick::Reopen(const std::string& guid)
{
    // The GUID names a kind of device, so two identical sticks share it; the IsOpen test keeps the
    // one already held from being opened a second time.
    for (int index = 0; index < Count(); ++index)
        if (!IsOpen(index) && GuidText(SDL_JoystickGetDeviceGUID(index)) == guid)
            return Open(index);
    return nullptr;
}

std::unique_ptr<Joystick> Joystick::OpenNew()
{
    for (int index = 0; index < Count(); ++index)
        if (!IsOpen(index))
            return Open(index);
    return nullptr;
}

Joystick::Joystick(void* device) : device(device)
{
    const char* productName = SDL_JoystickName(Device(device));
    name = productName ? productName : "";
    guid = GuidText(SDL_JoystickGetGUID(Device(device)));
    // Registers the device for IsOpen; the destructor takes the entry out again.
    State().openJoysticks.push_back(SDL_JoystickInstanceID(Device(device)));
    vendorId = SDL_JoystickGetVendor(Device(device));
    productId = SDL_JoystickGetProduct(Device(device));
}

Joystick::~Joystick()
{
    std::vector<SDL_JoystickID>& open = State().openJoysticks;
    // The ID is asked for before the close, after which the device object may no longer be used.
    open.erase(std::remove(open.begin(), open.end(), SDL_JoystickInstanceID(Device(device))), open.end());
    SDL_JoystickClose(Device(device));
}

bool Joystick::Attached() const { return SDL_JoystickGetAttached(Device(device)) == SDL_TRUE; }

bool Joystick::Read(JoystickSample& sample) const
{
    // Resetting first leaves the sample at rest both on failure and beyond the counts.
    sample = JoystickSample{};
    SDL_Joystick* joystick = Device(device);
    if (!SDL_JoystickGetAttached(joystick))
        return false;
    // The clamp turns SDL's negative error result into 0 and keeps the loops inside the arrays: of
    // 10 axes, the first 8 are read.
    sample.axisCount = std::clamp(SDL_JoystickNumAxes(joystick), 0, kJoystickAxisLimit);
    sample.buttonCount = std::clamp(SDL_JoystickNumButtons(joystick), 0, kJoystickButtonLimit);
    sample.hatCount = std::clamp(SDL_JoystickNumHats(joystick), 0, kJoystickHatLimit);
    for (int i = 0; i < sample.axisCount; ++i)
        sample.axes[i] = SDL_JoystickGetAxis(joystick, i);
    for (int i = 0; i < sample.buttonCount; ++i)
        sample.buttons[i] = SDL_JoystickGetButton(joystick, i) != 0;
    for (int i = 0; i < sample.hatCount; ++i)
        sample.hats[i] = SDL_JoystickGetHat(joystick, i);
    return true;
}

} // namespace platform
