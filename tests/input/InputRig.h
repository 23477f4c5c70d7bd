#pragma once
// Drives the real input wrapper with SDL virtual joysticks and key events pushed into SDL's
// event queue, as the devices themselves would deliver them.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct VirtualJoystickSpec {
    std::string name = "Test Pad";
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    int axes = 6;
    int buttons = 16;
    int hats = 1;
};

// One SDL virtual joystick, attached when made; detached when destroyed.
class VirtualJoystick {
public:
    explicit VirtualJoystick(const VirtualJoystickSpec& spec);
    ~VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    // Values take effect at the next read of the input wrapper.
    void Axis(int axis, int16_t raw);
    void Button(int button, bool down);
    void Hat(int hat, uint8_t sdlHat);
    void Detach();
    // Plugs the same kind of device in again after Detach (a new SDL device).
    void Attach();

private:
    VirtualJoystickSpec spec;
    SDL_Joystick* handle = nullptr;
};

// Starts SDL's joystick service, attaches the joysticks (in that enumeration order), then
// initialises the input wrapper (non-exclusive, so no window focus is needed) and the
// guitar mapping. Records message boxes instead of showing them.
class InputRig {
public:
    explicit InputRig(const std::vector<VirtualJoystickSpec>& joysticks = {});
    ~InputRig();

    VirtualJoystick& Joystick(std::size_t index = 0) { return *joysticks[index]; }
    // One frame's read of every device, as the game does it.
    bool Frame();

    std::vector<std::string> messages; // "text|caption"

private:
    std::vector<std::unique_ptr<VirtualJoystick>> joysticks;
};

void PushKey(SDL_Scancode key, bool down, bool repeat = false);

// A raw axis value that reads as value in the 0..65535 axes.
constexpr int16_t RawForUnsignedAxis(int32_t value) { return int16_t(value - 32768); }

} // namespace testsupport
