/*
 * Reads a Lua C function's arguments from the top of the stack down, leaving the last one read in
 * place as its result.
 */
#include "ui/ScriptArgs.h"

#include <cstring>

bool ScriptArgs::Advance()
{
    // The first read pops nothing, since no value has been read yet.
    if (holdsReadValue && lua_gettop(state) > 0)
        lua_pop(state, 1);
    holdsReadValue = lua_gettop(state) > 0;
    return holdsReadValue;
}

double ScriptArgs::Number()
{
    if (!Advance())
        return 0.0;
    return lua_tonumber(state, -1);
}

std::string ScriptArgs::String()
{
    if (!Advance())
        return {};
    size_t length = 0;
    // Lua owns this text and may free it once the value is popped, so it is copied out.
    const char* text = lua_tolstring(state, -1, &length);
    if (!text)
        return {};
    return std::string(text, strnlen(text, length));
}

int ScriptArgs::Result()
{
    if (lua_gettop(state) == 0)
        lua_pushnil(state);
    return 1;
}
