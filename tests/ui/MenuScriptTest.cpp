/*
 * Runs short Lua scripts through the page loader and checks the data they leave in a MenuPage:
 * buttons, texts, colours and effects. LoadScript writes a script to the scratch folder, has the
 * menu load it under a page number and returns the menu's own page, which the expectations then
 * read. The table-driven tests load the same number again and again, so they depend on a load
 * starting from an empty button list. The last tests cover page numbers outside the table and a
 * menu that has been shut down.
 */
#include "ui/MenuTestSupport.h"

#include "ui/MenuPages.h"

#include <string>

namespace {

std::string Repeat(char c, size_t count) { return std::string(count, c); }

// The arguments are counted from the end as label, x, y and target. A fifth one in front is
// ignored, and a single one is the target, with an empty label at 0, 0.
TEST_F(MenuTest, AddButtonTakesItsLastFourArguments)
{
    struct Case {
        const char* call;
        const char* label;
        float x, y;
        const char* target;
    };
    const Case cases[] = {
        {"AddButton('Start', 100, 200, 'GAME')", "Start", 100, 200, "GAME"},
        {"AddButton('extra', 'Start', 100, 200, 'GAME')", "Start", 100, 200, "GAME"},
        {"AddButton(7, 1.5, '20', 'MAIN')", "7", 1.5f, 20, "MAIN"}, // numbers and strings convert
        {"AddButton({}, {}, 5, 'EXIT')", "", 0, 5, "EXIT"},         // neither reads as "" or 0
        {"AddButton('OPTIONS')", "", 0, 0, "OPTIONS"},               // missing leading arguments
    };
    for (const Case& c : cases) {
        const MenuPage& page = LoadScript(5, c.call);
        // Stops before the index below if the list is empty. Exactly one button also shows that
        // those of the case before are gone.
        ASSERT_EQ(page.buttons.size(), 1u) << c.call;
        const MenuButton& button = page.buttons[0];
        EXPECT_EQ(button.label, c.label) << c.call;
        EXPECT_FLOAT_EQ(button.x, c.x) << c.call;
        EXPECT_FLOAT_EQ(button.y, c.y) << c.call;
        EXPECT_EQ(button.target, c.target) << c.call;
        EXPECT_TRUE(button.selected) << c.call;
    }
}

// A page starts with one selection however many buttons follow, so Select and the strum bar have a
// place to start from.
TEST_F(MenuTest, LoadingSelectsOnlyTheFirstButtonAndRecordsTheScript)
{
    const MenuPage& page = LoadScript(3, "AddButton('a', 1, 2, 'X') AddButton('b', 3, 4, 'Y') AddButton('c', 5, 6, 'Z')");
    ASSERT_EQ(page.buttons.size(), 3u);
    EXPECT_TRUE(page.buttons[0].selected);
    EXPECT_FALSE(page.buttons[1].selected);
    EXPECT_FALSE(page.buttons[2].selected);
    EXPECT_EQ(page.scriptPath, "Scripts/Page3.lua");
    EXPECT_EQ(g_currentPage, 3);
}

// Titles and labels keep 31 characters, targets and paths 511. The rest is dropped without failing
// the load, so 40 letters become 31 and 600 become 511.
TEST_F(MenuTest, TextsAreCutToTheirFields)
{
    const std::string script = "SetPageTitle('" + Repeat('t', 40) + "', 1, 2) AddButton('" + Repeat('l', 40) + "', 0, 0, '" +
                               Repeat('k', 600) + "') SetBackground('" + Repeat('p', 600) + "')";
    const MenuPage& page = LoadScript(4, script);
    EXPECT_EQ(page.title, Repeat('t', 31));
    ASSERT_EQ(page.buttons.size(), 1u);
    EXPECT_EQ(page.buttons[0].label, Repeat('l', 31));
    EXPECT_EQ(page.buttons[0].target, Repeat('k', 511));
    EXPECT_EQ(page.backgroundPath, Repeat('p', 511));
    EXPECT_TRUE(page.hasBackground);
}

TEST_F(MenuTest, ColoursAndTitleAreReadInScriptOrder)
{
    const MenuPage& page = LoadScript(4, "SetNonSelectedColor(0.1, 0.2, 0.3, 0.4)\n"
                                         "SetSelectedColor(0.5, 0.6, 0.7, 0.8)\n"
                                         "SetTitleColor(0.9, 1.0, 0.0, 0.25)\n"
                                         "SetPageTitle('Options', 340, 120)\n");
    // The numbers differ within each colour, so swapped channels would show.
    const auto expectColor = [](const MenuColor& color, float r, float g, float b, float a) {
        EXPECT_FLOAT_EQ(color.r, r);
        EXPECT_FLOAT_EQ(color.g, g);
        EXPECT_FLOAT_EQ(color.b, b);
        EXPECT_FLOAT_EQ(color.a, a);
    };
    expectColor(page.normalColor, 0.1f, 0.2f, 0.3f, 0.4f);
    expectColor(page.selectedColor, 0.5f, 0.6f, 0.7f, 0.8f);
    expectColor(page.titleColor, 0.9f, 1.0f, 0.0f, 0.25f);
    EXPECT_EQ(page.title, "Options");
    EXPECT_FLOAT_EQ(page.titleX, 340);
    EXPECT_FLOAT_EQ(page.titleY, 120);
}

// The name is matched without regard to case, and the numbers before it depend on the effect. Both
// fades start from alpha 0, a slide from alpha 1 with its offset. An unknown or absent name leaves
// no effect and a duration of 0, even if a number was given. In the fourth case the second call
// changes the effect but keeps the duration of 3.
TEST_F(MenuTest, MenuEffectFormsNameTheEffectLast)
{
    struct Case {
        const char* call;
        MenuEffect effect;
        float alpha, duration, slideX, slideY;
    };
    const Case cases[] = {
        {"SetMenuEffect(2, 'FADEIN')", MenuEffect::FadingIn, 0, 2, 0, 0},
        {"SetMenuEffect(0.5, 'fadein')", MenuEffect::FadingIn, 0, 0.5f, 0, 0},
        {"SetMenuEffect('Text_AutoFade')", MenuEffect::AutoFade, 0, 0, 0, 0},
        {"SetMenuEffect(3, 'FadeIn') SetMenuEffect('text_autofade')", MenuEffect::AutoFade, 0, 3, 0, 0},
        {"SetMenuEffect(1, 300, 0, 'TextSlide')", MenuEffect::TextSlide, 1, 1, 300, 0},
        {"SetMenuEffect(2, 'Sparkle')", MenuEffect::None, 1, 0, 0, 0},
        {"SetMenuEffect()", MenuEffect::None, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const MenuPage& page = LoadScript(6, c.call);
        EXPECT_EQ(page.effect, c.effect) << c.call;
        EXPECT_FLOAT_EQ(page.alpha, c.alpha) << c.call;
        EXPECT_FLOAT_EQ(page.effectDuration, c.duration) << c.call;
        EXPECT_FLOAT_EQ(page.slideX, c.slideX) << c.call;
        EXPECT_FLOAT_EQ(page.slideY, c.slideY) << c.call;
        // A new set of pages keeps effect values of one case out of the next. This has to follow
        // the last use of page, as Shutdown drops the pages it refers to.
        menu.Shutdown();
        menu.Initialize(800, 600);
    }
}

TEST_F(MenuTest, FunctionsGiveOneResultAndTheScriptGoesOn)
{
    // The title is put together from what the calls return: type(r) gives "string" for the label
    // 'a', and select('#', ...) counts the one result of SetTitleColor.
    const MenuPage& page = LoadScript(5, "local r = AddButton('a', 1, 2, 'GAME')\n"
                                         "SetPageTitle(type(r) .. ':' .. tostring(select('#', SetTitleColor(1, 1, 1, 1))), 0, 0)\n");
    EXPECT_EQ(page.title, "string:1"); // the label, left on the stack by the last read
}

// An error while running keeps the calls made before it, hence one button and not two. A syntax
// error stops the whole chunk from compiling, so not even its first call runs and the title stays
// empty.
TEST_F(MenuTest, BrokenScriptsKeepWhatTheySetBeforeFailing)
{
    struct Case {
        const char* script;
        const char* title;
        size_t buttons;
    };
    const Case cases[] = {
        {"SetPageTitle('Kept', 0, 0) AddButton('a', 0, 0, 'X') error('boom') AddButton('b', 0, 0, 'Y')", "Kept", 1},
        {"SetPageTitle('Never', 0, 0) this is not lua", "", 0},
    };
    for (const Case& c : cases) {
        const MenuPage& page = LoadScript(4, c.script);
        EXPECT_EQ(page.title, c.title) << c.script;
        EXPECT_EQ(page.buttons.size(), c.buttons) << c.script;
    }
    // With no file to run, the page still exists but has no buttons, and SelectedIndex answers -1.
    menu.LoadPage("Scripts/Missing.lua", 5);
    EXPECT_TRUE(menu.Page(5)->buttons.empty());
    EXPECT_EQ(menu.Page(5)->SelectedIndex(), -1);
}

// The title goes as well, not just the buttons: the second script sets none and finds none left.
TEST_F(MenuTest, ReloadingAPageStartsFromAnEmptyButtonList)
{
    LoadScript(4, "SetPageTitle('Old', 0, 0) AddButton('a', 0, 0, 'X') AddButton('b', 0, 0, 'Y')");
    const MenuPage& page = LoadScript(4, "AddButton('c', 0, 0, 'Z')");
    ASSERT_EQ(page.buttons.size(), 1u);
    EXPECT_EQ(page.buttons[0].label, "c");
    EXPECT_EQ(page.title, "");
}

TEST_F(MenuTest, PagesOutsideTheTableAreNotLoaded)
{
    g_currentPage = 3;
    WriteFile("Scripts/Stray.lua", "SetPageTitle('Stray', 0, 0)");
    // LoadPage answers true even for a number it has no page for, so its result does not tell that
    // a page was loaded. Just past the table and below zero are both tried, and the current page
    // stays as it was.
    EXPECT_TRUE(menu.LoadPage("Scripts/Stray.lua", 17));
    EXPECT_TRUE(menu.LoadPage("Scripts/Stray.lua", -1));
    EXPECT_EQ(g_currentPage, 3);
    EXPECT_EQ(menu.Page(17), nullptr);
}

TEST_F(MenuTest, ShutdownTwiceIsHarmless)
{
    LoadScript(3, "AddButton('a', 0, 0, 'X')");
    menu.Shutdown();
    EXPECT_EQ(menu.Page(3), nullptr);
    menu.Shutdown();
    // Points at a page that no longer exists, which Update and Render have to cope with.
    g_currentPage = 3;
    EXPECT_TRUE(menu.Update(0.01f)); // no page: nothing to do, no crash
    menu.Render();
    // Leaves the menu initialized, as TearDown finds it after the other tests.
    menu.Initialize(800, 600);
}

} // namespace
