#pragma once
// The platform's key numbers (USB HID keyboard usages) as DIK codes.
#include <cstdint>

// The DIK code of that key, 0 for a key without one (or a number out of range).
uint8_t DikFromKey(int key);
// The platform's key number of a DIK code, 0 for a code no key produces.
int KeyFromDik(uint8_t dik);
