#pragma once
// Arguments of a C function called from a game script, read the way the game's scripts pass
// them: from the top of the Lua stack downwards, so the last argument comes first. Each read
// pops the value read before it; the last value read stays on the stack as the result.
// Arguments the script left out read as 0 or as an empty string.
#include <lua.hpp>

#include <string>

class ScriptArgs {
public:
    explicit ScriptArgs(lua_State* state) : state(state) {}

    // lua_tonumber of the next value: a value that is not a number reads as 0.
    double Number();
    // lua_tolstring of the next value, up to its first NUL: a value that is neither a string
    // nor a number reads as an empty string.
    std::string String();
    // The one result every function gives back: the value now on top of the stack (nil when
    // the stack is empty). Returns the count of results for the C function to return.
    int Result();

private:
    // Pops the value of the previous read; false when no argument is left to read.
    bool Advance();

    lua_State* state;
    bool holdsReadValue = false;
};
