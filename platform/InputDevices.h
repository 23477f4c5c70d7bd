#pragma once
// Keyboard, mouse and joysticks. Device events are taken from the event queue here (the
// window pump leaves them there), and the key and mouse-button states follow those events,
// so an event pushed into the queue (a test, a replayed journal) acts exactly like a real
// one. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Starts the event and joystick services; each successful call is balanced by one
// StopInputDevices. False when they cannot start.
bool StartInputDevices();
void StopInputDevices();

// Whether joysticks are read while none of the game's windows has the focus (the default
// is not: an unfocused game sees its sticks only return to rest).
void SetJoystickBackgroundInput(bool allowed);

// Takes every keyboard, mouse and joystick event waiting in the queue, brings the key,
// mouse-button and joystick states up to date and queues the key and mouse events for
// the Take calls below. Each read of the input wrapper runs it first; this is the one
// place where device input enters the game.
void PumpInputEvents();

// ---- Keyboard. Keys are numbered by their USB HID keyboard usage (4 = A, 41 = Escape,
// 224..231 the modifiers); the media and browser keys follow from 258 on.
constexpr int kKeyCount = 512;
bool KeyIsDown(int key);
// The key's name as the keyboard shows it ("A", "Up", "Return"); empty when it has none.
std::string KeyName(int key);

struct KeyEvent {
    int key = 0;
    bool down = false;   // key-down; auto-repeats of a held key are not events
    uint32_t timeMs = 0; // when it happened, in milliseconds of the event clock
    int64_t counter = 0; // the same moment on the platform clock (Clock.h); under the manual
                         // clock the reading when the event was taken from the queue
};
// Moves the oldest queued key events, at most maxEvents, into events and forgets the
// rest, as a device buffer of maxEvents would. Returns the number written.
std::size_t TakeKeyEvents(KeyEvent* events, std::size_t maxEvents);

// ---- Mouse. Buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
constexpr int kMouseButtonCount = 8;
bool MouseButtonIsDown(int button);

struct MouseMotion {
    int dx = 0;    // pixels, right positive
    int dy = 0;    // pixels, down positive
    int wheel = 0; // notches, away from the user positive
};
// Motion accumulated since the previous call.
MouseMotion TakeMouseMotion();

enum class MouseEventKind { MoveX, MoveY, Wheel, Button };
struct MouseEvent {
    MouseEventKind kind = MouseEventKind::MoveX;
    int button = 0; // Button events only
    int value = 0;  // motion in pixels, wheel notches, or 1 pressed / 0 released
    uint32_t timeMs = 0;
};
// As TakeKeyEvents, for the mouse.
std::size_t TakeMouseEvents(MouseEvent* events, std::size_t maxEvents);

// ---- Joysticks.
constexpr int kJoystickAxisLimit = 8;
constexpr int kJoystickButtonLimit = 128;
constexpr int kJoystickHatLimit = 4;

// A hat position is a set of these bits (up and right together is the diagonal).
enum HatBits : uint8_t { kHatCentred = 0, kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8 };

// One reading of a joystick's controls, in the device's own order; controls beyond the
// counts are at rest (axis 0, button up, hat centred).
struct JoystickSample {
    int axisCount = 0;
    int buttonCount = 0;
    int hatCount = 0;
    int16_t axes[kJoystickAxisLimit] = {};    // -32768..32767; up and left negative
    bool buttons[kJoystickButtonLimit] = {};
    uint8_t hats[kJoystickHatLimit] = {};     // HatBits
};

class Joystick {
public:
    // Joysticks attached now; their enumeration indices are 0..Count()-1.
    static int Count();
    // Opens the joystick at that enumeration index; null when it cannot be opened.
    static std::unique_ptr<Joystick> Open(int index);
    // Opens an attached joystick of that kind (Guid) that is not open yet; null when none is.
    // A device unplugged and plugged in again comes back this way.
    static std::unique_ptr<Joystick> Reopen(const std::string& guid);
    // Opens the first attached joystick that is not open yet; null when there is none.
    static std::unique_ptr<Joystick> OpenNew();

    ~Joystick();
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    const std::string& Name() const { return name; } // the product name, possibly empty
    uint16_t VendorId() const { return vendorId; }   // USB ids, 0 when unknown
    uint16_t ProductId() const { return productId; }
    // The kind of device (bus, USB ids, version), the same each time it is plugged in.
    const std::string& Guid() const { return guid; }
    bool Attached() const;

    // Copies the state of the last PumpInputEvents. False, with sample at rest, when the
    // device has gone.
    bool Read(JoystickSample& sample) const;

private:
    explicit Joystick(void* device);
    void* device; // the service's joystick object, owned
    std::string name;
    std::string guid;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

} // namespace platform
