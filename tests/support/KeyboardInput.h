#pragma once
// The input wrapper started afresh in keyboard mode for one test (non-exclusive, so no window
// focus is needed): whatever a test before it started, attached or held is gone.

namespace testsupport {

// Shuts the input wrapper down, starts it again and lets the guitar choose its mode (the
// keyboard when no joystick is attached). False when the input wrapper could not start.
bool RestartInput();

} // namespace testsupport
