/*
 * Converts key names to DIK codes and back by searching one small constant table from front to
 * back.
 */
#include "input/KeyNames.h"

namespace {

struct NamedKey {
    const char* name;
    DikCode key;
};

// No name and no code occurs twice, so a name turned into its code and back comes out unchanged.
constexpr NamedKey kKeyNames[] = {
    {"A", DIK_A}, {"B", DIK_B}, {"C", DIK_C}, {"D", DIK_D}, {"E", DIK_E}, {"F", DIK_F}, {"G", DIK_G},
    {"H", DIK_H}, {"I", DIK_I}, {"J", DIK_J}, {"K", DIK_K}, {"L", DIK_L}, {"M", DIK_M}, {"N", DIK_N},
    {"O", DIK_O}, {"P", DIK_P}, {"Q", DIK_Q}, {"R", DIK_R}, {"S", DIK_S}, {"T", DIK_T}, {"U", DIK_U},
    {"V", DIK_V}, {"W", DIK_W}, {"X", DIK_X}, {"Y", DIK_Y}, {"Z", DIK_Z}, {"0", DIK_0}, {"1", DIK_1},
    {"2", DIK_2}, {"3", DIK_3}, {"4", DIK_4}, {"5", DIK_5}, {"6", DIK_6}, {"7", DIK_7}, {"8", DIK_8},
    {"9", DIK_9}, {"Up", DIK_UP}, {"Down", DIK_DOWN}, {"Left", DIK_LEFT}, {"Right", DIK_RIGHT},
    {"Return", DIK_RETURN}, {"Escape", DIK_ESCAPE}, {"Space", DIK_SPACE},
};

} // namespace

// The match is exact and case-sensitive: "Up" gives DIK_UP, while "up" or an empty name gives
// nullopt.
std::optional<DikCode> KeyNamed(std::string_view name)
{
    for (const NamedKey& entry : kKeyNames)
        if (name == entry.name)
            return entry.key;
    return std::nullopt;
}

// The view points at a string literal of the table, so it stays valid for the whole run.
std::string_view KeyName(DikCode key)
{
    for (const NamedKey& entry : kKeyNames)
        if (key == entry.key)
            return entry.name;
    return {};
}
