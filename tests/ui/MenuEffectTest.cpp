/*
 * Steps page effects through simulated time and checks the values they leave. Fades move alpha
 * between 0 and 1 and end in Idle, while a text slide brings slideX and slideY to 0 and ends in
 * None. The speed of slides is shared between pages, so the order in which scripts are loaded
 * matters. On page 8 the end of the fade in also requests the level.
 */
#include "ui/MenuTestSupport.h"

#include "game/Game.h"
#include "ui/MenuPages.h"

namespace {

TEST_F(MenuTest, FadesRunForTheirDurationOrOneSecond)
{
    struct Case {
        const char* script;
        float seconds;
        float alpha;
        MenuEffect effect;
    };
    // Alpha is elapsed time over duration: 1 second of a 2-second fade gives 0.5. The 2.05 and
    // 1.05 second cases run slightly past the end, so that rounding in the summed frames cannot
    // leave the fade unfinished.
    const Case cases[] = {
        {"SetMenuEffect(2, 'FADEIN')", 1.0f, 0.5f, MenuEffect::FadingIn},
        {"SetMenuEffect(2, 'FADEIN')", 2.05f, 1.0f, MenuEffect::Idle},
        {"SetMenuEffect('Text_AutoFade')", 0.5f, 0.5f, MenuEffect::FadingIn},
        {"SetMenuEffect('Text_AutoFade')", 1.05f, 1.0f, MenuEffect::Idle},
        {"SetMenuEffect(0, 'FadeIn')", 0.25f, 0.25f, MenuEffect::FadingIn}, // no duration: one second
    };
    for (const Case& c : cases) {
        LoadScript(5, c.script);
        ASSERT_TRUE(RunFor(c.seconds, 0.05f));
        const MenuPage& page = *menu.Page(5);
        EXPECT_NEAR(page.alpha, c.alpha, 0.01f) << c.script << " after " << c.seconds;
        EXPECT_EQ(page.effect, c.effect) << c.script << " after " << c.seconds;
        menu.Shutdown();
        menu.Initialize(800, 600);
    }
}

TEST_F(MenuTest, FadeOutRestsAtZero)
{
    MenuPage& page = LoadScript(5, "AddButton('x', 0, 0, 'SOMEWHERE')");
    // The fade is started by hand with no page pending, so when it ends there is nowhere to go and
    // the page rests at alpha 0. Half of its 0.5 seconds gives alpha 0.5; the next 0.3 pass the
    // end.
    page.effect = MenuEffect::FadingOut;
    page.effectDuration = 0.5f;
    ASSERT_TRUE(RunFor(0.25f, 0.05f));
    EXPECT_NEAR(page.alpha, 0.5f, 0.01f);
    ASSERT_TRUE(RunFor(0.3f, 0.05f));
    EXPECT_FLOAT_EQ(page.alpha, 0.0f);
    EXPECT_EQ(page.effect, MenuEffect::Idle);
}

TEST_F(MenuTest, TextSlideReachesItsPlacesInItsDurationAndLocksNavigation)
{
    MenuPage& page = LoadScript(3, "AddButton('a', 100, 200, 'X') AddButton('b', 100, 240, 'Y') "
                                   "SetMenuEffect(1, 300, 0, 'TextSlide')");
    ASSERT_TRUE(RunFor(0.5f, 0.05f));
    // The offset of 300 is covered in 1 second, so half of it is left after 0.5.
    EXPECT_NEAR(page.slideX, 150.0f, 1.0f);
    EXPECT_EQ(page.effect, MenuEffect::TextSlide);
    StrumDown();
    EXPECT_EQ(page.SelectedIndex(), 0) << "the selection must not move while the labels slide";

    ASSERT_TRUE(RunFor(0.5f, 0.05f));
    EXPECT_FLOAT_EQ(page.slideX, 0.0f);
    EXPECT_FLOAT_EQ(page.slideY, 0.0f);
    EXPECT_EQ(page.effect, MenuEffect::None);
    EXPECT_FLOAT_EQ(page.alpha, 1.0f);
    StrumDown();
    EXPECT_EQ(page.SelectedIndex(), 1);
}

TEST_F(MenuTest, TextSlideNeverPassesItsPlaceAndMovesBothWays)
{
    // The speed is the straight-line distance over the duration: 30 and 40 make a distance of 50,
    // covered in 1 second. Each axis then moves at that full speed, so the shorter one arrives
    // first and the slide lasts until both are at 0.
    MenuPage& page = LoadScript(3, "SetMenuEffect(1, -30, 40, 'TextSlide')"); // 50 pixels a second
    Frame(0.5f); // each offset moves 25 toward its place
    EXPECT_NEAR(page.slideX, -5.0f, 1e-3f);
    EXPECT_NEAR(page.slideY, 15.0f, 1e-3f);
    Frame(0.2f);
    EXPECT_FLOAT_EQ(page.slideX, 0.0f); // a step longer than the rest stops at the place
    EXPECT_NEAR(page.slideY, 5.0f, 1e-3f);
    EXPECT_EQ(page.effect, MenuEffect::TextSlide);
    Frame(0.096f);
    EXPECT_FLOAT_EQ(page.slideY, 0.0f); // 0.2 left: below half a pixel snaps to the place
    EXPECT_EQ(page.effect, MenuEffect::None);
}

TEST_F(MenuTest, SlideSpeedComesFromTheMostRecentSlideScript)
{
    MenuPage& first = LoadScript(3, "SetMenuEffect(1, 100, 0, 'TextSlide')");
    LoadScript(4, "SetMenuEffect(1, 400, 0, 'TextSlide')");
    // Page 4 became current when it was loaded, so page 3 is made current again before the frame
    // that moves it.
    g_currentPage = 3;
    Frame(0.1f);
    // At 400 pixels a second, 0.1 seconds take 40 off the offset of 100; at the page's own 100 it
    // would still be 90.
    EXPECT_NEAR(first.slideX, 60.0f, 1e-3f); // 400 pixels a second, not 100
}

TEST_F(MenuTest, SlidesWithoutDurationOrSharedDistanceStillEnd)
{
    struct Case {
        const char* script;
    };
    // Neither a zero nor a negative duration gives a usable speed, so the labels must be in place
    // after a single short frame.
    const Case cases[] = {
        {"SetMenuEffect(0, 300, 0, 'TextSlide')"},
        {"SetMenuEffect(-1, 0, 50, 'TextSlide')"},
    };
    for (const Case& c : cases) {
        MenuPage& page = LoadScript(3, c.script);
        Frame(0.01f);
        EXPECT_EQ(page.effect, MenuEffect::None) << c.script;
        EXPECT_FLOAT_EQ(page.slideX, 0.0f) << c.script;
        EXPECT_FLOAT_EQ(page.slideY, 0.0f) << c.script;
    }
    // A later slide script of no offset must not stop an earlier page's slide for good.
    MenuPage& page = LoadScript(3, "SetMenuEffect(1, 200, 0, 'TextSlide')");
    // The second script covers no distance, which as a shared speed would be 0 pixels a second.
    // Page 3 still has 200 pixels to go and must finish them within its second.
    LoadScript(4, "SetMenuEffect(1, 0, 0, 'TextSlide')");
    g_currentPage = 3;
    ASSERT_TRUE(RunFor(1.05f, 0.05f));
    EXPECT_EQ(page.effect, MenuEffect::None);
}

TEST_F(MenuTest, LoadingPageRequestsTheLevelWhenItsFadeInEnds)
{
    LoadScript(8, "AddButton('Play', 0, 0, 'GAME') SetMenuEffect(1, 'FadeIn')");
    ASSERT_TRUE(RunFor(0.9f, 0.1f));
    EXPECT_FALSE(TheGame().loadRequested);
    ASSERT_TRUE(RunFor(0.25f, 0.1f));
    EXPECT_TRUE(TheGame().loadRequested);
}

TEST_F(MenuTest, OtherPagesRequestNoLevel)
{
    LoadScript(7, "SetMenuEffect(1, 'FadeIn')");
    ASSERT_TRUE(RunFor(1.2f, 0.1f));
    // Idle proves that the fade in did end, so the missing request below is due to the page number
    // and not to an unfinished effect.
    EXPECT_EQ(menu.Page(7)->effect, MenuEffect::Idle);
    EXPECT_FALSE(TheGame().loadRequested);
}

} // namespace
