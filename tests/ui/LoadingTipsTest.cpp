/*
 * Checks which tip lines are chosen for a page number, with or without the guitar and in or out of
 * free play. The lines of a page are flattened into one string, so a table of cases can search it
 * for text that must appear and text that must not. Line counts are checked apart from that.
 */
#include "ui/LoadingTips.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A null key adds nothing before the text, so the pointer is tested before a std::string is built
// from it. A line with key "Q:" becomes "Q:", a tab, the text and a newline.
std::string Joined(const std::vector<TipLine>& lines)
{
    std::string text;
    for (const TipLine& line : lines)
        text += (*line.key ? std::string(line.key) + "\t" : std::string()) + line.text + "\n";
    return text;
}

TEST(LoadingTips, SpellKeysWithoutAGuitarAndTheFreePlayTipOnlyInFreePlay)
{
    struct Case {
        int page;
        bool guitar, freePlay;
        const char* present;
        const char* absent;
    };
    const Case cases[] = {
        {0, false, false, "Q:\tHealing\nW:\tDamage Enemy\nE:\tAmplify Party Damage\nR:\tParty Defense Up\n", "Tilt"},
        {0, true, true, "Tilt Guitar Up:\tHealing\n", "Q:"},
        {0, true, false, "When your mana bar is full, remember to cast\n", "When you mana"},
        {1, false, true, "But remember keeping your party alive in Free\n", "Tilt"},
        {1, false, false, "and dead enemies at the end of a song.\n", "Free"},
        {2, true, false, "Hit the notes to increase your morale and mana!\n", "Free"},
    };
    for (const Case& c : cases) {
        const std::string text = Joined(LoadingTipLines(c.page, c.guitar, c.freePlay));
        SCOPED_TRACE(text);
        EXPECT_NE(text.find(c.present), std::string::npos) << "page " << c.page;
        EXPECT_EQ(text.find(c.absent), std::string::npos) << "page " << c.page;
    }
    EXPECT_EQ(LoadingTipLines(0, true, true).size(), 6u) << "the guitar's four tilts";
    EXPECT_EQ(LoadingTipLines(0, false, true).size(), 6u) << "the four keys in their place";
    EXPECT_EQ(LoadingTipLines(1, false, false).size(), 2u);
    // A page number equal to kLoadingTipPages gives an empty list.
    EXPECT_TRUE(LoadingTipLines(kLoadingTipPages, true, true).empty());
}

} // namespace
