// The page scripts that ship with the game, loaded as start-up loads them and played through.
#include "ui/MenuTestSupport.h"

#include "game/Game.h"
#include "quest/WorldMap.h"
#include "ui/MenuPages.h"

#include <string>
#include <vector>

namespace {

struct ShippedPage {
    const char* script;
    int page;
    std::vector<std::string> targets;
};

// Start-up's order and page numbers.
const std::vector<ShippedPage>& ShippedPages()
{
    static const std::vector<ShippedPage> pages = {
        {"Scripts/Studio.lua", 0, {"GAMECOMPANY"}},
        {"Scripts/GameCompany.lua", 1, {"MAIN"}},
        {"Scripts/Menu.lua", 3, {"NEWQUEST", "LOADQUEST", "FREEPLAY", "OPTIONS", "CREDITS", "EXIT"}},
        {"Scripts/Options.lua", 4, {"SOUND", "MUSIC", "VIDEO", "SUBTITLES", "CALIBRATEAUDIO", "CALIBRATEVIDEO", "CONTROLS", "MAIN"}},
        {"Scripts/Sound.lua", 5, {"SOUND", "MUSIC", "MAIN"}},
        {"Scripts/Difficulty.lua", 7, {"EASY", "MEDIUM", "HARD"}},
        {"Scripts/Score_Win.lua", 13, {"WORLDMAP", "RETRY", "MAIN"}},
        {"Scripts/Score_Lose.lua", 14, {"RETRY", "WORLDMAP", "MAIN"}},
        {"Scripts/Score_Info.lua", 12, {"NULL"}},
        {"Scripts/Test.lua", 16, {"MAIN"}},
        {"Scripts/LoadScreen1.lua", 8, {"GAME"}},
    };
    return pages;
}

// Loads the shipped scripts and starts each test on page 0. A test that begins elsewhere sets
// g_currentPage itself, then runs 1.1 seconds so that the entry effect is over before it strums or
// confirms.
class ShippedMenusTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The base set-up's skip returns only from its own function; without this test the copying
        // would go on in a skipped test.
        if (IsSkipped())
            return;
        const std::filesystem::path data = BARDWYN_DATA_DIR;
        if (!std::filesystem::exists(data / "Scripts/Menu.lua"))
            GTEST_SKIP() << "no generated data folder";
        std::filesystem::copy(data / "Scripts", scratch / "Scripts", std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        for (const ShippedPage& page : ShippedPages())
            menu.LoadPage(page.script, page.page);
        // The page number is global, so a value left by an earlier test would otherwise carry
        // over.
        g_currentPage = 0;
    }

    // Frames until the menu shows page or hands back; false after seconds without it.
    bool RunUntilPage(int page, float seconds)
    {
        // Time advances in steps of 0.02 seconds, so a limit of 7 seconds is about 350 frames. The
        // page is tested before each frame, which means a page already shown succeeds without
        // running one.
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            if (g_currentPage == page)
                return true;
            // A frame that hands back may also have changed the page, so the page still decides
            // the result.
            if (!Frame(0.02f))
                return g_currentPage == page;
        }
        return g_currentPage == page;
    }
};

TEST_F(ShippedMenusTest, PagesHaveTheirButtonsBackgroundsAndEffects)
{
    for (const ShippedPage& shipped : ShippedPages()) {
        const MenuPage& page = *menu.Page(shipped.page);
        std::vector<std::string> targets;
        for (const MenuButton& button : page.buttons)
            targets.push_back(button.target);
        EXPECT_EQ(targets, shipped.targets) << shipped.script;
        EXPECT_TRUE(page.hasBackground) << shipped.script;
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        EXPECT_EQ(page.backgroundPath.rfind("Assets/Images/Menu/Backgrounds/", 0), 0u) << shipped.script;
        EXPECT_NE(page.effect, MenuEffect::None) << shipped.script << " has an entry effect";
    }
    EXPECT_EQ(menu.Page(0)->effect, MenuEffect::AutoFade);
    EXPECT_EQ(menu.Page(1)->effect, MenuEffect::AutoFade);
    EXPECT_EQ(menu.Page(3)->effect, MenuEffect::TextSlide);
}

TEST_F(ShippedMenusTest, DifficultyChoicesStandInTheirGlowColumns)
{
    const MenuPage& page = *menu.Page(7);
    // Left and right edges of the three columns. A button passes if its x lies right of the left
    // edge and x + 100 lies left of the right edge; for the first column that is 7 < x < 165.
    const float glowLeft[] = {7, 279, 540}, glowRight[] = {265, 537, 798};
    ASSERT_EQ(page.buttons.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GT(page.buttons[i].x, glowLeft[i]) << page.buttons[i].label;
        EXPECT_LT(page.buttons[i].x + 100, glowRight[i]) << page.buttons[i].label;
    }
}

TEST_F(ShippedMenusTest, SplashesLeadToTheMainMenuWhichSlidesIn)
{
    ASSERT_TRUE(RunUntilPage(1, 7.0f)) << "the studio page leaves by itself";
    ASSERT_TRUE(RunUntilPage(3, 7.0f)) << "the company page leaves by itself";
    EXPECT_FALSE(menu.reminderLines.empty()) << "the reminder of the first button is shown";
    EXPECT_EQ(menu.Page(3)->effect, MenuEffect::TextSlide);
    StrumDown();
    // The strum came during the slide, so the selection must still be the first button.
    EXPECT_EQ(menu.Page(3)->SelectedIndex(), 0) << "locked while sliding";
    RunFor(1.1f);
    EXPECT_EQ(menu.Page(3)->effect, MenuEffect::None);
}

TEST_F(ShippedMenusTest, OptionsAndBack)
{
    g_currentPage = 3;
    RunFor(1.1f);
    // Three strums from index 0 reach index 3, OPTIONS.
    for (int i = 0; i < 3; ++i)
        StrumDown();
    Confirm();
    ASSERT_TRUE(RunUntilPage(4, 2.0f));
    RunFor(1.1f);
    // Page 4 has eight buttons, so seven strums lead from index 0 to index 7, whose target is
    // MAIN.
    for (size_t i = 1; i < menu.Page(4)->buttons.size(); ++i) // to "Back", the last button
        StrumDown();
    Confirm();
    EXPECT_TRUE(RunUntilPage(3, 2.0f));
}

TEST_F(ShippedMenusTest, NewQuestChoosesADifficultyAndHandsBackForTheWorldMap)
{
    g_currentPage = 3;
    RunFor(1.1f);
    // Starts from a value other than 0, so that the reset by a new quest can be seen.
    CWorldMap::Instance().questProgress = 1;
    Confirm();
    ASSERT_TRUE(RunUntilPage(7, 1.0f));
    EXPECT_EQ(CWorldMap::Instance().questProgress, 0);
    RunFor(1.1f);
    StrumDown();
    // One strum moved from EASY to MEDIUM, hence difficulty 1 below. Confirm returns false because
    // the menu hands back instead of showing another page.
    EXPECT_FALSE(Confirm());
    EXPECT_EQ(g_currentPage, 9);
    EXPECT_EQ(CWorldMap::Instance().difficulty, 1);
    // The world map is a single shared object, so the choice is undone for the tests that follow.
    CWorldMap::Instance().difficulty = 0;
}

TEST_F(ShippedMenusTest, LoadingPageRequestsTheLevelAndThenStartsPlay)
{
    g_currentPage = 8;
    menu.loading = true;
    RunFor(1.1f);
    EXPECT_TRUE(TheGame().loadRequested);
    // Loading has to be over before the confirmation, which then hands back with page 10.
    menu.loading = false;
    EXPECT_FALSE(Confirm());
    EXPECT_EQ(g_currentPage, 10);
}

TEST_F(ShippedMenusTest, VictoryPagesLeadBackToTheWorldMap)
{
    CWorldMap::Instance().SetFreePlay(false); // a quest level: its win advances the quest
    CWorldMap::Instance().questProgress = 0;
    CWorldMap::Instance().selectedLevel = 0;
    g_currentPage = 12;
    // Cleared first, so that the check after leaving page 12 proves the confirmation set it.
    menu.initialsDone = false;
    RunFor(1.1f);
    Confirm();
    ASSERT_TRUE(RunUntilPage(13, 1.0f));
    EXPECT_TRUE(menu.initialsDone);
    RunFor(1.1f);
    // The first button of page 13 is WORLDMAP, so no strum is needed; the win moves the quest from
    // 0 to 1.
    EXPECT_FALSE(Confirm());
    EXPECT_EQ(g_currentPage, 9);
    EXPECT_EQ(CWorldMap::Instance().questProgress, 1);
    CWorldMap::Instance().questProgress = 0;
}

TEST_F(ShippedMenusTest, DefeatOffersRetry)
{
    g_currentPage = 14;
    RunFor(1.1f);
    // RETRY comes first on the defeat page and is confirmed without a strum.
    EXPECT_FALSE(Confirm());
    EXPECT_EQ(g_currentPage, 15);
}

} // namespace
