/*
 * These tests check how the menu picks reminder lines out of a text file by the target of the
 * selected button. Each one writes the file and a page script into the scratch folder, loads the
 * script as page 3, then triggers a reload directly or by strumming and compares the lines held by
 * the menu. The last test runs the same reload over the generated main menu script and is skipped
 * where no data was built.
 */
#include "ui/MenuTestSupport.h"

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST_F(MenuTest, ReminderTextTakesTheBlocksOfTheSelectedTarget)
{
    // One character over the longest line that is kept: 50 end the reading, while the 49 of a
    // later case come through whole.
    const std::string fifty(50, 'x');
    struct Case {
        const char* name;
        std::string target;
        std::string file;
        Lines expected;
    };
    const Case cases[] = {
        {"one block", "OPTIONS", "MAIN\nno\nENDTEXT\nOPTIONS\nSet things.\nHere.\nENDTEXT\nEND\n", {"Set things.", "Here."}},
        {"blocks add up", "EXIT", "EXIT\nLeave.\nENDTEXT\nskipped\nEXIT\nNow.\nENDTEXT\n", {"Leave.", "Now."}},
        {"END ends the file", "EXIT", "END\nEXIT\nLeave.\nENDTEXT\n", {}},
        {"END inside a block is a line", "EXIT", "EXIT\nEND\nENDTEXT\n", {"END"}},
        {"block without ENDTEXT runs to the end", "EXIT", "EXIT\nLeave.\nNow.", {"Leave.", "Now."}},
        {"keywords are case-sensitive", "EXIT", "exit\nno\nENDTEXT\n", {}},
        {"Windows line ends", "EXIT", "EXIT\r\nLeave.\r\nENDTEXT\r\n", {"Leave."}},
        {"a line too long ends the reading", "EXIT", "EXIT\nfine\n" + fifty + "\nlost\nENDTEXT\n", {"fine"}},
        {"49 characters are a line", "EXIT", "EXIT\n" + std::string(49, 'y') + "\nENDTEXT\n", {std::string(49, 'y')}},
        {"key is the first 15 characters", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO\nCut.\nENDTEXT\n", {"Cut."}},
    };
    for (const Case& c : cases) {
        WriteFile("Scripts/KZ_MainMenuReminderText.txt", c.file);
        // The script holds a single button, so its target is the one selected. It must be loaded
        // before the reload, which takes its key from the selection.
        LoadScript(3, "AddButton('b', 0, 0, '" + c.target + "')");
        menu.ReloadReminderText();
        EXPECT_EQ(menu.reminderLines, c.expected) << c.name;
    }
}

TEST_F(MenuTest, StrummingOnTheMainMenuFollowsTheSelection)
{
    WriteFile("Scripts/KZ_MainMenuReminderText.txt", "A\nfirst\nENDTEXT\nB\nsecond\nENDTEXT\nEND\n");
    MenuPage& page = LoadScript(3, "AddButton('a', 0, 0, 'A') AddButton('b', 0, 0, 'B')");
    // A page still playing its entry effect ignores strums, so the effect is set to idle by hand.
    page.effect = MenuEffect::Idle;
    StrumDown();
    EXPECT_EQ(menu.reminderLines, Lines{"second"});
    // With two buttons the second strum wraps from B round to A, and the lines follow.
    StrumDown();
    EXPECT_EQ(menu.reminderLines, Lines{"first"});
}

TEST_F(MenuTest, MissingReminderFileKeepsTheLinesShown)
{
    WriteFile("Scripts/KZ_MainMenuReminderText.txt", "A\nfirst\nENDTEXT\n");
    LoadScript(3, "AddButton('a', 0, 0, 'A')");
    menu.ReloadReminderText();
    std::filesystem::remove(scratch / "Scripts/KZ_MainMenuReminderText.txt");
    // The second reload finds no file and must leave the earlier result in place rather than empty
    // it.
    menu.ReloadReminderText();
    EXPECT_EQ(menu.reminderLines, Lines{"first"});
}

TEST_F(MenuTest, ShippedReminderTextCoversEveryMainMenuButton)
{
    const std::filesystem::path data = BARDWYN_DATA_DIR;
    if (!std::filesystem::exists(data / "Scripts/Menu.lua"))
        GTEST_SKIP() << "no generated data folder";
    std::filesystem::copy(data / "Scripts", scratch / "Scripts", std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    menu.LoadPage("Scripts/Menu.lua", 3);
    MenuPage& page = *menu.Page(3);
    ASSERT_EQ(page.buttons.size(), 6u);
    for (size_t i = 0; i < page.buttons.size(); ++i) {
        page.Select(static_cast<int>(i));
        menu.ReloadReminderText();
        EXPECT_FALSE(menu.reminderLines.empty()) << page.buttons[i].target;
        EXPECT_LE(menu.reminderLines.size(), 3u) << "three lines fit under the menu";
    }
}

} // namespace
