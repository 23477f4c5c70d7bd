#pragma once
// The functions a menu page script calls. Each writes into the record of g_currentPage.
#include <lua.hpp>

struct MenuScriptFunctions {
    // Registers the eight functions as globals of state.
    static void Register(lua_State* state);

    static int SetBackground(lua_State* state);
    static int AddButton(lua_State* state);
    static int SetFontSize(lua_State* state);
    static int SetPageTitle(lua_State* state);
    static int SetNonSelectedColor(lua_State* state);
    static int SetSelectedColor(lua_State* state);
    static int SetTitleColor(lua_State* state);
    static int SetMenuEffect(lua_State* state);
};
