// The page-script functions called with arbitrary values, as a data folder's script could call
// them: any count of arguments of any type (NaN and infinite numbers, strings with NULs and of
// any length, tables, booleans). Each call gives one result and leaves the page's texts within
// their fields. The first byte picks the function; then each value is a type byte and its bytes.
#include "platform/MessageBox.h"
#include "ui/MenuPages.h"
#include "ui/MenuScriptFunctions.h"
#include "ui/MenuSystem.h"

#include <lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPage = 5;
constexpr int kMaxArguments = 12;

const lua_CFunction kFunctions[] = {
    MenuScriptFunctions::SetBackground,       MenuScriptFunctions::AddButton,
    MenuScriptFunctions::SetFontSize,         MenuScriptFunctions::SetPageTitle,
    MenuScriptFunctions::SetNonSelectedColor, MenuScriptFunctions::SetSelectedColor,
    MenuScriptFunctions::SetTitleColor,       MenuScriptFunctions::SetMenuEffect,
};

struct Input {
    const uint8_t* data;
    size_t size;
    uint8_t Byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
};

// Pushes one value read from the input.
void PushValue(lua_State* state, Input& in)
{
    switch (in.Byte() % 6) {
    case 0: lua_pushnil(state); break;
    case 1: lua_pushboolean(state, in.Byte() & 1); break;
    case 2: {
        double number = 0.0;
        uint8_t bytes[sizeof number] = {};
        for (uint8_t& byte : bytes)
            byte = in.Byte();
        std::memcpy(&number, bytes, sizeof number);
        lua_pushnumber(state, number);
        break;
    }
    case 3: { // short strings, NULs and all
        const size_t length = std::min<size_t>(in.Byte(), in.size);
        lua_pushlstring(state, reinterpret_cast<const char*>(in.data), length);
        in.data += length;
        in.size -= length;
        break;
    }
    case 4: { // long strings: the byte times 64 copies of the next byte
        const size_t length = static_cast<size_t>(in.Byte()) * 64;
        std::string text(length, static_cast<char>(in.Byte()));
        lua_pushlstring(state, text.data(), text.size());
        break;
    }
    default: lua_newtable(state); break;
    }
}

bool Fits(const std::string& text, size_t field) { return text.size() <= field; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        platform::SetMessageBoxHook([](const std::string&, const std::string&) {});
        return CMenuSystem::Instance().Initialize(800, 600);
    }();
    (void)ready;
    CMenuSystem& menu = CMenuSystem::Instance();
    g_currentPage = kPage;
    MenuPage& page = *menu.Page(kPage);
    page = MenuPage{};

    Input in{data, size};
    lua_State* state = luaL_newstate();
    while (in.size > 0) {
        const lua_CFunction function = kFunctions[in.Byte() % std::size(kFunctions)];
        if (function == MenuScriptFunctions::SetFontSize && (in.Byte() & 0x0F) != 0)
            continue; // builds a font: kept rare so that the other functions get the time
        lua_pushcfunction(state, function);
        const int arguments = in.Byte() % (kMaxArguments + 1);
        for (int i = 0; i < arguments; ++i)
            PushValue(state, in);
        if (lua_pcall(state, arguments, LUA_MULTRET, 0) != 0 || lua_gettop(state) != 1)
            std::abort(); // every function gives exactly one result and raises no error
        lua_settop(state, 0);
        if (!Fits(page.backgroundPath, MenuPage::kMaxPath) || !Fits(page.title, MenuPage::kMaxTitle))
            std::abort();
        for (const MenuButton& button : page.buttons)
            if (!Fits(button.label, MenuButton::kMaxLabel) || !Fits(button.target, MenuButton::kMaxTarget))
                std::abort();
    }
    lua_close(state);
    return 0;
}
