#pragma once
// Input produced by the program itself (the autoplayer, test harnesses): events go into the
// same queue as the devices' own, so the game reads them exactly like real key presses.

namespace platform {

// Queues a key-down or key-up of a key numbered as in InputDevices.h (USB HID usage).
void PushKeyEvent(int key, bool down);

} // namespace platform
