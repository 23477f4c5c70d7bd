/*
 * Runs splash pages, whose Text_AutoFade effect leads on to another page without input, and checks
 * their timing and destination. The page fades in for 1 second, rests for 3.5 and fades out for 1,
 * then gives way to the page named by its first button. While it fades out the destination waits
 * in g_pendingPage; kNoPendingPage there leaves the splash current but blank.
 */
#include "ui/MenuTestSupport.h"

#include "ui/MenuPages.h"

#include <string>

namespace {

constexpr const char* kMainMenu = "AddButton('New Quest', 100, 190, 'NEWQUEST') AddButton('Options', 100, 235, 'OPTIONS')";
constexpr const char* kReminders = "NEWQUEST\nBegin the quest.\nYour progress is saved.\nENDTEXT\n"
                                   "OPTIONS\nVolumes and brightness.\nENDTEXT\nEND\n";

// The second button points at OPTIONS, page 4, so leaving through it instead of the first shows up
// as a wrong page in the cases with another first target.
std::string Splash(const char* firstTarget)
{
    return std::string("SetPageTitle('Splash', 300, 300) AddButton('x', 0, 0, '") + firstTarget +
           "') AddButton('y', 0, 0, 'OPTIONS') SetMenuEffect('Text_AutoFade')";
}

TEST_F(MenuTest, SplashFadesInRestsFadesOutAndShowsTheMainMenuWithItsReminder)
{
    WriteFile("Scripts/KZ_MainMenuReminderText.txt", kReminders);
    LoadScript(3, kMainMenu);
    MenuPage& splash = LoadScript(1, Splash("MAIN"));

    ASSERT_TRUE(RunFor(1.05f)); // fade in over one second
    EXPECT_EQ(splash.effect, MenuEffect::Idle);
    ASSERT_TRUE(RunFor(3.4f)); // rests 3.5 seconds
    EXPECT_EQ(splash.effect, MenuEffect::Idle);
    EXPECT_EQ(g_currentPage, 1);
    // So far 1.05 + 3.4 = 4.45 seconds have passed, just short of the 4.5 at which the rest ends;
    // this brings the total to 4.65.
    ASSERT_TRUE(RunFor(0.2f));
    EXPECT_EQ(splash.effect, MenuEffect::FadingOut);
    EXPECT_EQ(g_pendingPage, 3);
    // The main menu's first button targets NEWQUEST, so the lines under that heading are ready
    // before the page itself is shown.
    EXPECT_EQ(menu.reminderLines, (std::vector<std::string>{"Begin the quest.", "Your progress is saved."}));

    ASSERT_TRUE(RunFor(1.0f));
    EXPECT_EQ(g_currentPage, 3);
    EXPECT_EQ(g_pendingPage, kNoPendingPage);
    EXPECT_FLOAT_EQ(splash.alpha, 0.0f);
    EXPECT_EQ(splash.effect, MenuEffect::FadingIn) << "left at rest, it fades in when shown again";
}

TEST_F(MenuTest, SplashLeavesToThePageOfItsFirstButton)
{
    struct Case {
        const char* target;
        int page; // 17: the page fades out and stays blank
    };
    const Case cases[] = {
        {"GAMECOMPANY", 1}, {"OPTIONS", 4}, {"SOUND", 5}, {"VIDEO", 6},     {"LOADSCREEN1", 8},
        {"CREDITS", 16},    {"GAME", 17},   {"NULL", 17}, {"NEWQUEST", 17}, {"DIFFICULTYS", 17},
    };
    for (const Case& c : cases) {
        g_pendingPage = kNoPendingPage;
        MenuPage& splash = LoadScript(0, Splash(c.target));
        // Fade in, rest and fade out take 5.5 seconds together, so 6 covers the whole course.
        ASSERT_TRUE(RunFor(6.0f, 0.05f));
        if (c.page == kNoPendingPage) {
            EXPECT_EQ(g_currentPage, 0) << c.target;
            EXPECT_FLOAT_EQ(splash.alpha, 0.0f) << c.target;
            EXPECT_EQ(splash.effect, MenuEffect::Idle) << c.target;
        } else {
            EXPECT_EQ(g_currentPage, c.page) << c.target;
        }
        EXPECT_EQ(g_pendingPage, kNoPendingPage) << c.target;
        EXPECT_FALSE(menu.autoAdvance) << c.target;
        // Restarting the menu drops the page and its effect, so that each target starts from the
        // same state.
        menu.Shutdown();
        menu.Initialize(800, 600);
    }
}

TEST_F(MenuTest, SplashWithoutButtonsFadesOutAndStays)
{
    MenuPage& splash = LoadScript(0, "SetMenuEffect('Text_AutoFade')");
    ASSERT_TRUE(RunFor(6.0f, 0.05f));
    EXPECT_EQ(g_currentPage, 0);
    EXPECT_FLOAT_EQ(splash.alpha, 0.0f);
    EXPECT_EQ(g_pendingPage, kNoPendingPage);
}

// Confirm is pressed just after the fade in, 3.4 seconds before the splash would leave by itself.
// The next 1.1 seconds cover only the fade out.
TEST_F(MenuTest, ConfirmingASplashLeavesAtOnce)
{
    LoadScript(1, "AddButton('x', 0, 0, 'MAIN') SetMenuEffect('Text_AutoFade')");
    ASSERT_TRUE(RunFor(1.1f));
    Confirm();
    EXPECT_EQ(g_pendingPage, 3);
    ASSERT_TRUE(RunFor(1.1f));
    EXPECT_EQ(g_currentPage, 3);
}

} // namespace
