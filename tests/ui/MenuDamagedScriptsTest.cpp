// Pages whose scripts are missing or broken still let the player go on.
#include "ui/MenuTestSupport.h"

#include "game/Game.h"
#include "platform/MessageBox.h"
#include "quest/LoadingPage.h"
#include "ui/MenuPages.h"

#include <string>
#include <vector>

namespace {

// A missing file, a syntax error and a valid script that adds no button must all end alike: one
// message naming the file, and a page whose last button is Exit and whose first is selected.
TEST_F(MenuTest, AMainMenuWithoutButtonsGetsTheBuiltInOneWithExit)
{
    struct Case {
        const char* script; // nullptr: no file at all
    };
    const Case cases[] = {{nullptr}, {"SetPageTitle('Broken', 0, 0) AddButton("}, {"SetPageTitle('No buttons', 0, 0)"}};
    for (const Case& c : cases) {
        std::vector<std::string> messages;
        // The hook collects the messages in a vector local to this pass, so each pass counts only
        // its own.
        platform::SetMessageBoxHook([&](const std::string& text, const std::string&) { messages.push_back(text); });
        if (c.script)
            WriteFile("Scripts/Menu.lua", c.script);
        else
            std::filesystem::remove("Scripts/Menu.lua");
        menu.LoadPage("Scripts/Menu.lua", 3);
        const MenuPage& page = *menu.Page(3);
        ASSERT_FALSE(page.buttons.empty()) << (c.script ? c.script : "missing");
        EXPECT_EQ(page.buttons.back().label, "Exit");
        EXPECT_EQ(page.buttons.back().target, "EXIT");
        EXPECT_EQ(page.SelectedIndex(), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("Scripts/Menu.lua"), std::string::npos) << messages[0];
    }
    // The previous hook refers to the vector of the last pass, which no longer exists, so it has
    // to be replaced before another message can come.
    platform::SetMessageBoxHook([](const std::string&, const std::string&) {});

    // Its Exit works like the script's own.
    MenuPage& page = *menu.Page(3);
    page.effect = MenuEffect::Idle;
    page.Select(static_cast<int>(page.buttons.size()) - 1);
    g_currentPage = 3;
    EXPECT_FALSE(Confirm());
    EXPECT_EQ(g_currentPage, kPageQuit);
    // Confirming Exit shut the menu down, so it is set up again before the test ends.
    menu.Initialize(800, 600);
}

TEST_F(MenuTest, AMainMenuScriptWithButtonsKeepsItsOwn)
{
    const MenuPage& page = LoadScript(3, "AddButton('Only', 10, 10, 'EXIT')");
    ASSERT_EQ(page.buttons.size(), 1u);
    EXPECT_EQ(page.buttons[0].label, "Only");
}

TEST_F(MenuTest, BackLeavesAPageWithoutButtonsForTheMainMenu)
{
    LoadScript(3, "AddButton('Exit', 10, 10, 'EXIT')");
    for (const int number : {0, 4, 12, 14, 16}) {
        LoadScript(number, "SetPageTitle('No buttons', 0, 0)");
        g_currentPage = number;
        // A destination left over from the previous pass would otherwise pass for the result of
        // this Back.
        g_pendingPage = kNoPendingPage;
        EXPECT_TRUE(Back()) << number;
        // Two seconds leave room for a one-second fade out before the switch to page 3.
        RunFor(2.0f);
        EXPECT_EQ(g_currentPage, 3) << number;
    }
}

// An empty script and one that does not parse both leave page 8 without buttons. The level must
// still be requested once the page has faded in, and Confirm must still start play, although there
// is no GAME button to act on.
TEST_F(MenuTest, ALoadingPageWithoutScriptStillLoadsAndConfirmStartsTheLevel)
{
    for (const char* script : {"", "this is not lua"}) {
        LoadScript(8, script);
        TheGame().loadRequested = false;
        OpenLoadingPage();
        TheGame().state = kStateMenu;
        RunFor(2.0f);
        EXPECT_TRUE(TheGame().loadRequested) << "the page faded in: " << script;
        TheGame().loadRequested = false;
        // Clearing the flag stands in for the end of loading; while it is set, the loading page
        // ignores Confirm.
        menu.loading = false; // the level has loaded
        EXPECT_FALSE(Confirm()) << script;
        EXPECT_EQ(g_currentPage, 10) << "play starts: " << script;
    }
}

} // namespace
