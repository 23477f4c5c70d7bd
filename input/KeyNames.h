#pragma once
// The names of the keys that input journals and replays write: A..Z, 0..9, Up, Down, Left,
// Right, Return, Escape, Space.
#include "input/KeyCodes.h"

#include <optional>
#include <string_view>

std::optional<DikCode> KeyNamed(std::string_view name);
// The name of a key of the table; empty for another key.
std::string_view KeyName(DikCode key);
