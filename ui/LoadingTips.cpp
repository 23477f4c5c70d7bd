/*
 * Keeps the text of the loading page's tips in one constant table and picks out the lines that
 * suit a page, the input device and the game mode. LoadingTipLines goes through the table once,
 * and IsShown decides on each line of the wanted page. Lines come out in table order, and their
 * pointers lead to string literals, so a caller has nothing to free.
 */
#include "ui/LoadingTips.h"

namespace {

enum class Shown { Always, WithGuitar, WithoutGuitar, InFreePlay };

struct Tip {
    int page;
    float y;
    const char* key;
    const char* text;
    Shown shown;
};

// A sentence runs on at 22 pixels a line; a new paragraph starts 40 below the last line. A
// spell's control is its key, so that the spells' names line up in a column after the controls.
constexpr Tip kTips[] = {
    {0, 250, "", "When your mana bar is full, remember to cast", Shown::Always},
    {0, 272, "", "spells to boost your morale and help your party!", Shown::Always},
    {0, 312, "Tilt Guitar Up:", "Healing", Shown::WithGuitar},
    {0, 334, "Tilt Guitar Down:", "Damage Enemy", Shown::WithGuitar},
    {0, 356, "Tilt Guitar Forward:", "Amplify Party Damage", Shown::WithGuitar},
    {0, 378, "Tilt Guitar Backward:", "Party Defense Up", Shown::WithGuitar},
    {0, 312, "Q:", "Healing", Shown::WithoutGuitar},
    {0, 334, "W:", "Damage Enemy", Shown::WithoutGuitar},
    {0, 356, "E:", "Amplify Party Damage", Shown::WithoutGuitar},
    {0, 378, "R:", "Party Defense Up", Shown::WithoutGuitar},
    {1, 270, "", "You will gain bonus points for alive party members", Shown::Always},
    {1, 292, "", "and dead enemies at the end of a song.", Shown::Always},
    {1, 332, "", "But remember keeping your party alive in Free", Shown::InFreePlay},
    {1, 354, "", "Mode isn't required to win! But you can still", Shown::InFreePlay},
    {1, 376, "", "lose if you don't play well enough.", Shown::InFreePlay},
    {2, 270, "", "Hit the notes to increase your morale and mana!", Shown::Always},
    {2, 310, "", "The higher you keep your morale the better", Shown::Always},
    {2, 332, "", "your party will fight. But if you miss notes", Shown::Always},
    {2, 354, "", "your morale will suffer and so will your party!", Shown::Always},
};

// The two guitar conditions are opposites, so of two rows that share a height, such as the two
// "Healing" rows at 312, exactly one passes and they do not print over each other.
bool IsShown(Shown shown, bool guitarConnected, bool freePlay)
{
    switch (shown) {
    case Shown::WithGuitar: return guitarConnected;
    case Shown::WithoutGuitar: return !guitarConnected;
    case Shown::InFreePlay: return freePlay;
    default: return true;
    }
}

} // namespace

std::vector<TipLine> LoadingTipLines(int page, bool guitarConnected, bool freePlay)
{
    std::vector<TipLine> lines;
    // Page 1 yields 2 lines in the quest and 5 in free play; page 0 yields 6 with or without a
    // guitar.
    for (const Tip& tip : kTips)
        if (tip.page == page && IsShown(tip.shown, guitarConnected, freePlay))
            lines.push_back({tip.y, tip.key, tip.text});
    return lines;
}
