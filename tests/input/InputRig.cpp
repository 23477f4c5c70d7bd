/*
 * Brings SDL's joystick service and the input wrapper up and down around a test, and feeds them
 * made-up devices and keys. Devices are attached before RestartInput(), so they are there when the
 * wrapper starts; teardown runs the other way, wrapper first and service last. In between, a test
 * sets axes, buttons and hats or pushes keys, then calls Frame() to have the wrapper read them.
 */
#include "input/InputRig.h"

#include "input/QRT_DirectInput.h"
#include "platform/MessageBox.h"
#include "support/KeyboardInput.h"

#include <gtest/gtest.h>

namespace testsupport {

VirtualJoystick::VirtualJoystick(const VirtualJoystickSpec& spec) : spec(spec) { Attach(); }

void VirtualJoystick::Attach()
{
    // A call while still attached does nothing, so one object never holds two devices.
    if (handle)
        return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = Uint16(spec.axes);
    desc.nbuttons = Uint16(spec.buttons);
    desc.nhats = Uint16(spec.hats);
    desc.vendor_id = spec.vendorId;
    desc.product_id = spec.productId;
    desc.name = spec.name.c_str();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    handle = SDL_JoystickOpen(index);
    EXPECT_NE(handle, nullptr) << SDL_GetError();
}

VirtualJoystick::~VirtualJoystick() { Detach(); }

void VirtualJoystick::Axis(int axis, int16_t raw) { SDL_JoystickSetVirtualAxis(handle, axis, raw); }
void VirtualJoystick::Button(int button, bool down) { SDL_JoystickSetVirtualButton(handle, button, down ? 1 : 0); }
void VirtualJoystick::Hat(int hat, uint8_t sdlHat) { SDL_JoystickSetVirtualHat(handle, hat, sdlHat); }

void VirtualJoystick::Detach()
{
    if (!handle)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
    // SDL detaches by device index, which shifts as devices come and go, so the index is looked up
    // from the instance id.
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_JoystickGetDeviceInstanceID(index) == id)
            SDL_JoystickDetachVirtual(index);
    SDL_JoystickClose(handle);
    handle = nullptr;
}

InputRig::InputRig(const std::vector<VirtualJoystickSpec>& specs)
{
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // Events left by an earlier test would otherwise be read in this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    platform::SetMessageBoxHook([this](const std::string& text, const std::string& caption) { messages.push_back(text + "|" + caption); });
    for (const VirtualJoystickSpec& spec : specs)
        joysticks.push_back(std::make_unique<VirtualJoystick>(spec));
    EXPECT_TRUE(RestartInput());
}

InputRig::~InputRig()
{
    CQRT_DirectInput::Instance().Shutdown();
    joysticks.clear();
    // The hook captures this, so it must be gone before the rig is.
    platform::SetMessageBoxHook(nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool InputRig::Frame() { return CQRT_DirectInput::Instance().ReadAll(); }

void PushKey(SDL_Scancode key, bool down, bool repeat)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = key;
    EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

} // namespace testsupport
