#pragma once
// Runs a data script (a menu page, the HUD) in a Lua state that cannot harm the player: only
// the base functions and math (no io, os, package, debug, coroutines, loading of files or
// chunks), a budget of Lua instructions (counted by a hook; the default is about a tenth of a
// second of running) and an allocator with a cap. The budget counts instructions rather than
// time so that a slow or busy machine stops exactly the scripts a fast one stops.
// Data folders are downloaded and swapped by players, so a script is treated as untrusted.
#include <lua.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace script {

struct ScriptLimits {
    long instructions = 10'000'000;
    size_t memoryBytes = 4u << 20;
};

enum class ScriptOutcome {
    Ran,         // ran to its end
    Missing,     // could not be read, or larger than a script may be
    Failed,      // a syntax or run-time error, or a precompiled chunk (refused)
    TimedOut,    // stopped after running more instructions than the budget
    OutOfMemory, // stopped after asking for more than the memory cap
};

// Reads the script at path, registers the game's functions with registerFunctions and runs it.
// What the script set before it failed or was stopped stays set. A script stopped by a limit
// is named in a message box; any other failure is said on standard error.
ScriptOutcome RunDataScript(const std::string& path, const std::function<void(lua_State*)>& registerFunctions,
                            const ScriptLimits& limits = {});

} // namespace script
