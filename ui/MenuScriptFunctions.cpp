/*
 * Lets a Lua menu script describe one page through global functions. CMenuSystem::LoadPage sets
 * g_currentPage, empties that page's buttons and title, and hands Register to the script runner;
 * the script's calls then fill the page record, except SetFontSize, which works on the shared
 * font. ScriptArgs gives out arguments from the last to the first, so the order of reads in a
 * function fixes the order a script must write them in.
 */
#include "ui/MenuScriptFunctions.h"

#include "media/Font.h"
#include "media/ScriptFontHeight.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"
#include "ui/ScriptArgs.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

constexpr size_t kMaxFaceName = 19;
constexpr size_t kMaxEffectName = 31;

// The page the running script fills. A script can only run while a valid page is current
// (LoadPage checks), but a stand-in keeps a stray call harmless.
MenuPage& LoadingPage()
{
    if (MenuPage* page = CMenuSystem::Instance().Page(g_currentPage))
        return *page;
    // Emptied on every call, so that buttons from earlier stray calls do not pile up in it.
    static MenuPage discarded;
    discarded = MenuPage{};
    return discarded;
}

// Reads r, g, b, a written in that order by the script.
MenuColor ReadColor(ScriptArgs& args)
{
    MenuColor color;
    // Separate statements keep the reads in order: for 1, 0, 0, 0.5 the first read gives a = 0.5
    // and the last r = 1.
    color.a = static_cast<float>(args.Number());
    color.b = static_cast<float>(args.Number());
    color.g = static_cast<float>(args.Number());
    color.r = static_cast<float>(args.Number());
    return color;
}

// Letter case is ignored, so a script may write fadein for FadeIn.
bool NameIs(const std::string& name, const char* expected) { return strcasecmp(name.c_str(), expected) == 0; }

} // namespace

void MenuScriptFunctions::Register(lua_State* state)
{
    const struct {
        const char* name;
        lua_CFunction function;
    } functions[] = {
        {"SetBackground", SetBackground},
        {"AddButton", AddButton},
        {"SetFontSize", SetFontSize},
        {"SetPageTitle", SetPageTitle},
        {"SetNonSelectedColor", SetNonSelectedColor},
        {"SetSelectedColor", SetSelectedColor},
        {"SetTitleColor", SetTitleColor},
        {"SetMenuEffect", SetMenuEffect},
    };
    for (const auto& entry : functions) {
        lua_pushcclosure(state, entry.function, 0);
        // lua_setfield pops the closure it stores, which leaves the stack as high as before.
        lua_setfield(state, LUA_GLOBALSINDEX, entry.name);
    }
}

int MenuScriptFunctions::SetBackground(lua_State* state)
{
    ScriptArgs args(state);
    MenuPage& page = LoadingPage();
    // Only the path is kept here; CMenuSystem::EnsureBackground reads the picture when the page is
    // drawn.
    page.backgroundPath = CutText(args.String(), MenuPage::kMaxPath);
    page.hasBackground = true;
    return args.Result();
}

int MenuScriptFunctions::AddButton(lua_State* state)
{
    ScriptArgs args(state);
    MenuButton button;
    // The script writes label, x, y, target.
    button.target = CutText(args.String(), MenuButton::kMaxTarget);
    button.y = static_cast<float>(args.Number());
    button.x = static_cast<float>(args.Number());
    button.label = CutText(args.String(), MenuButton::kMaxLabel);
    LoadingPage().buttons.push_back(button);
    return args.Result();
}

int MenuScriptFunctions::SetFontSize(lua_State* state)
{
    ScriptArgs args(state);
    const int fontHeight = ScriptFontHeight(args.Number());
    const std::string face = CutText(args.String(), kMaxFaceName);
    CFont::Instance().Create(face.c_str(), fontHeight, 0);
    return args.Result();
}

int MenuScriptFunctions::SetPageTitle(lua_State* state)
{
    ScriptArgs args(state);
    MenuPage& page = LoadingPage();
    page.titleY = static_cast<float>(args.Number());
    page.titleX = static_cast<float>(args.Number());
    page.title = CutText(args.String(), MenuPage::kMaxTitle);
    return args.Result();
}

int MenuScriptFunctions::SetNonSelectedColor(lua_State* state)
{
    ScriptArgs args(state);
    LoadingPage().normalColor = ReadColor(args);
    return args.Result();
}

int MenuScriptFunctions::SetSelectedColor(lua_State* state)
{
    ScriptArgs args(state);
    LoadingPage().selectedColor = ReadColor(args);
    return args.Result();
}

int MenuScriptFunctions::SetTitleColor(lua_State* state)
{
    ScriptArgs args(state);
    LoadingPage().titleColor = ReadColor(args);
    return args.Result();
}

// The effect name is the script's last argument and decides which numbers are read before it. An
// unknown name leaves the page's effect unchanged.
int MenuScriptFunctions::SetMenuEffect(lua_State* state)
{
    ScriptArgs args(state);
    MenuPage& page = LoadingPage();
    const std::string name = CutText(args.String(), kMaxEffectName);
    if (NameIs(name, "FadeIn")) {
        page.effectDuration = static_cast<float>(args.Number());
        // UpdateEffect raises alpha from 0 by frame time over duration, so a duration of 2 takes
        // two seconds.
        page.alpha = 0.0f;
        page.effect = MenuEffect::FadingIn;
    } else if (NameIs(name, "Text_AutoFade")) {
        page.alpha = 0.0f;
        page.effect = MenuEffect::AutoFade;
    } else if (NameIs(name, "TextSlide")) {
        page.slideY = static_cast<float>(args.Number());
        page.slideX = static_cast<float>(args.Number());
        page.effectDuration = static_cast<float>(args.Number());
        page.effect = MenuEffect::TextSlide;
        // UpdateEffect divides this length by the duration to get the speed of each axis: offsets
        // 30 and 40 give 50, and over 2 seconds 25 pixels a second.
        CMenuSystem::Instance().slideDistance = std::sqrt(page.slideX * page.slideX + page.slideY * page.slideY);
    }
    return args.Result();
}
