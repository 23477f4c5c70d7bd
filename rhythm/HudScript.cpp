/*
 * Draws the in-game HUD, whose pictures and font are chosen by a Lua script. Load makes the
 * texture names and runs the script, whose calls come back through the registered Lua functions
 * into SetImage, SetFont and SetFontColour. Draw then runs once per frame: it advances the slide,
 * sets up the HUD's own projection, and draws the optional enemy bar, the pictures and the text
 * from the live player figures. Both Load and Draw make OpenGL calls and need a current context.
 */
#include "rhythm/HudScript.h"

#include "media/Font.h"
#include "media/ScriptFontHeight.h"
#include "media/ScriptSandbox.h"
#include "media/TextureFile.h"
#include "rhythm/HudLayout.h"
#include "rhythm/PlayerStats.h"
#include "scene/GLState.h"
#include "media/ScreenLayout.h"

#include <GL/gl.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <strings.h>

using namespace hud;

namespace {

// A key's position here is the index of its texture in textures, so the order must match the
// kHud... indices used for drawing.
constexpr const char* kKeys[kHudTextureCount] = {"SCORE_COMBO", "MORALE", "MORALE_NEEDLE", "PARTY"};
constexpr float kStreakMarkX[10] = {4.6f, 6.3f, 7.9f, 9.6f, 11.1f, 12.7f, 14.3f, 15.9f, 17.5f, 19.1f};
constexpr float kHudWidth = 80.0f;

// The script's arguments are read from the top of the stack down (fromTop 0 is the last one).
// A missing argument reads as empty or 0.
std::string StringArg(lua_State* L, int fromTop, size_t maxLength)
{
    // With two arguments, fromTop 0 reads index 2 and fromTop 1 reads index 1, while fromTop 2
    // gives index 0 and counts as missing. Surplus leading arguments are therefore ignored.
    const int index = lua_gettop(L) - fromTop;
    if (index < 1)
        return {};
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    // The text is copied because Lua's pointer is good only while the value stays on the stack. A
    // value that is neither string nor number gives null and reads as empty.
    return text ? std::string(text, std::min(length, maxLength)) : std::string();
}

double NumberArg(lua_State* L, int fromTop)
{
    const int index = lua_gettop(L) - fromTop;
    return index < 1 ? 0.0 : lua_tonumber(L, index);
}

// Each function leaves its first argument for the script as its one value.
int KeepFirstArgument(lua_State* L, int count)
{
    // For two arguments on a stack of two, first is 1: cutting the stack there leaves the first
    // argument on top, where Lua takes the single result. A call with too few arguments returns
    // nothing.
    const int first = lua_gettop(L) - count + 1;
    if (first < 1)
        return 0;
    lua_settop(L, first);
    return 1;
}

// Upvalue 1 is the pointer that Register bound to the function, so the object has to outlive the
// Lua state's calls.
CHudScript& Hud(lua_State* L) { return *static_cast<CHudScript*>(lua_touserdata(L, lua_upvalueindex(1))); }

int LuaSetHudImage(lua_State* L)
{
    // The script passes the file first and the key second. When the image can't be set, the call
    // returns no value, which the script can test as nil.
    const std::string key = StringArg(L, 0, 63);
    const std::string file = StringArg(L, 1, 63);
    if (!Hud(L).SetImage(file.c_str(), key.c_str()))
        return 0;
    return KeepFirstArgument(L, 2);
}

int LuaSetFontSize(lua_State* L)
{
    const int size = ScriptFontHeight(NumberArg(L, 0));
    const std::string face = StringArg(L, 1, 19);
    Hud(L).SetFont(face.c_str(), size);
    return KeepFirstArgument(L, 2);
}

int LuaSetHudFontColor(lua_State* L)
{
    const float alpha = static_cast<float>(NumberArg(L, 0));
    const float blue = static_cast<float>(NumberArg(L, 1));
    const float green = static_cast<float>(NumberArg(L, 2));
    const float red = static_cast<float>(NumberArg(L, 3));
    Hud(L).SetFontColour(red, green, blue, alpha);
    return KeepFirstArgument(L, 4);
}

void Register(lua_State* L, CHudScript* hudScript, const char* name, lua_CFunction function)
{
    lua_pushlightuserdata(L, hudScript);
    lua_pushcclosure(L, function, 1);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// The corners go clockwise on screen from the top left, the same order as NeedleQuad's. Texture
// row t = 1 belongs to the top edge.
void TexturedQuad(GLuint texture, Point topLeft, Point topRight, Point bottomRight, Point bottomLeft)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(topLeft.x, topLeft.y);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(topRight.x, topRight.y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(bottomRight.x, bottomRight.y);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(bottomLeft.x, bottomLeft.y);
    glEnd();
}

void TexturedRect(GLuint texture, float left, float right, float top, float bottom)
{
    TexturedQuad(texture, {left, top}, {right, top}, {right, bottom}, {left, bottom});
}

} // namespace

CHudScript& CHudScript::Instance()
{
    static CHudScript hudScript;
    return hudScript;
}

CHudScript::CHudScript() : figures(&CPlayerStats::Instance()) {}

void CHudScript::Load(const char* scriptPath)
{
    // The old names are freed before new ones are made, so loading again leaks none. The new names
    // must exist before the script runs, because SetImage loads straight into them. The font
    // choice is not reset here and carries over from an earlier script.
    ReleaseTextures();
    glGenTextures(kHudTextureCount, textures);
    texturesMade = true;

    if (!scriptPath)
        return;
    // What the script set before an error stays set.
    script::RunDataScript(scriptPath, [this](lua_State* L) {
        Register(L, this, "SetHudImage", LuaSetHudImage);
        Register(L, this, "SetFontSize", LuaSetFontSize);
        Register(L, this, "SetHudFontColor", LuaSetHudFontColor);
    });
}

void CHudScript::ReleaseTextures()
{
    if (!texturesMade)
        return;
    glDeleteTextures(kHudTextureCount, textures);
    std::fill(std::begin(textures), std::end(textures), 0u);
    texturesMade = false;
}

bool CHudScript::SetImage(const char* file, const char* key)
{
    // Keys match whatever their case; an unknown key gives false just as a failed load does.
    for (int slot = 0; slot < kHudTextureCount; ++slot)
        if (strcasecmp(key, kKeys[slot]) == 0)
            return LoadTextureFile(file, textures[slot], texture_settings::kHudImage).has_value();
    return false;
}

void CHudScript::SetFont(const char* face, int size)
{
    CFont::Instance().Create(face, size, 0);
    fontChosen = true;
}

void CHudScript::SetFontColour(float red, float green, float blue, float alpha)
{
    fontColour[0] = red;
    fontColour[1] = green;
    fontColour[2] = blue;
    fontColour[3] = alpha;
}

bool CHudScript::Draw(float dt, bool showEnemyBar)
{
    // At 12 units a second, sliding from 0 to 30 takes 2.5 seconds. The min ends on kSlideEnd
    // itself, which is why the exact comparisons here and in DrawText work.
    slide = std::min(slide + dt * kSlideRate, kSlideEnd);

    const PixelRect layout = LayoutRect();
    glViewport(layout.x, layout.y, layout.width, layout.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kHudWidth, 600.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    if (showEnemyBar) {
        // An enemy without a maximum life gets an empty bar instead of a division by zero. Life 50
        // of 200 gives 0.25, so the bar runs from x 25 to 32.5.
        const float life = figures->enemyMaxLife == 0
                               ? 0.0f
                               : static_cast<float>(figures->enemyLife) / static_cast<float>(figures->enemyMaxLife);
        glColor3f(1.0f, 1.0f, 0.0f);
        glBegin(GL_QUADS);
        glVertex2f(25.0f, 30.0f);
        glVertex2f(25.0f + 30.0f * life, 30.0f);
        glVertex2f(25.0f + 30.0f * life, 45.0f);
        glVertex2f(25.0f, 45.0f);
        glEnd();
    }
    DrawPictures();
    DrawText();

    RestorePerspective3D();
    return slide == kSlideEnd;
}

void CHudScript::DrawPictures()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(0.5f, 1.0f, 0.2f);
    // At slide 0 this picture spans x -30 to -5, off the left edge, and at 30 it spans 0 to 25.
    // The morale picture mirrors it, moving from 90.5 on the right to 60.5.
    TexturedRect(textures[kHudScoreCombo], slide - 30.0f, slide - 5.0f, 300.0f, 500.0f);
    TexturedRect(textures[kHudMorale], 90.5f - slide, 105.5f - slide, 350.0f, 500.0f);
    const NeedleQuad needle = NeedleCorners(figures->morale, slide);
    TexturedQuad(textures[kHudMoraleNeedle], needle.corner[0], needle.corner[1], needle.corner[2], needle.corner[3]);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void CHudScript::DrawText()
{
    if (!fontChosen)
        return;
    const CFont& font = CFont::Instance();
    // A streak of 3 prints the first three marks; from 10 on, all ten show.
    for (int mark = 0; mark < 10; ++mark)
        if (figures->streak >= mark + 1)
            font.Print("o", kStreakMarkX[mark], 415.0f);
    // The score and multiplier have fixed places that don't follow the slide, so they wait until
    // the pictures have arrived.
    if (slide != kSlideEnd)
        return;
    font.Print(ScoreLine(figures->score).c_str(), 5.1f, 384.0f);
    char multiplier[16];
    std::snprintf(multiplier, sizeof multiplier, "X %i", figures->multiplier);
    font.Print(multiplier, 11.5f, 480.0f);
}
