/*
 * Drives the menu by strums, Confirm and Back, and checks the selection, the page that follows and
 * the changes to quest, save and scores. Frame and the input helpers pass on whether the menu
 * keeps control: false means that it hands back. A target either changes g_currentPage at once or
 * sets g_pendingPage, which a later update makes current, with or without a fade out. The world
 * map and player stats are singletons, so values set here outlast a test unless they are put back.
 */
#include "ui/MenuTestSupport.h"

#include "game/Game.h"
#include "quest/WorldMap.h"
#include "rhythm/HighScores.h"
#include "rhythm/PlayerStats.h"
#include "ui/MenuPages.h"

#include <SDL.h>

#include <filesystem>
#include <string>

namespace {

constexpr const char* kThreeButtons = "AddButton('One', 100, 100, 'NULL') AddButton('Two', 100, 150, 'NULL') "
                                      "AddButton('Three', 100, 200, 'NULL')";

// A page at rest, as pages are once their entry effect has ended.
MenuPage& AtRest(MenuPage& page)
{
    page.effect = MenuEffect::Idle;
    page.alpha = 1.0f;
    return page;
}

TEST_F(MenuTest, StrumsMoveTheSelectionAndWrapAround)
{
    struct Case {
        int start;
        bool down;
        int expected;
    };
    // With three buttons, down from index 2 wraps to 0 and up from 0 wraps to 2; the other two
    // cases move by one inside the list.
    const Case cases[] = {{2, true, 0}, {0, false, 2}, {0, true, 1}, {1, false, 0}};
    for (const Case& c : cases) {
        MenuPage& page = AtRest(LoadScript(5, kThreeButtons));
        page.Select(c.start);
        if (c.down)
            StrumDown();
        else
            StrumUp();
        EXPECT_EQ(page.SelectedIndex(), c.expected) << "from " << c.start << (c.down ? " down" : " up");
    }
}

// The key stays down for five frames, but only the change from up to down counts, so the selection
// goes from 0 to 1 and no further.
TEST_F(MenuTest, HeldStrumMovesOnce)
{
    MenuPage& page = AtRest(LoadScript(5, kThreeButtons));
    PressKey(SDL_SCANCODE_DOWN);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(page.SelectedIndex(), 1);
    ReleaseKey(SDL_SCANCODE_DOWN);
    Frame();
}

// The expected values fall into groups. Some targets switch page at once and hand back, leaving
// the old page armed to fade in when next shown. Others keep control and fade out towards a
// pending page. NEWQUEST and FREEPLAY set page 7 pending without a fade out, and NULL and SOUND
// set none here. An unknown word still fades the page out, with nothing pending.
TEST_F(MenuTest, ConfirmedKeywordsActAsTheirTableSays)
{
    struct Case {
        const char* target;
        bool keepsControl;
        int currentPage;
        int pendingPage;
        MenuEffect effect;
    };
    const Case cases[] = {
        {"GAME", false, 10, 17, MenuEffect::FadingIn},
        {"CREDITS", false, 16, 17, MenuEffect::FadingIn},
        {"RETRY", false, 15, 17, MenuEffect::FadingIn},
        {"WORLDMAP", false, 9, 17, MenuEffect::FadingIn},
        {"GAMECOMPANY", true, 5, 1, MenuEffect::FadingOut},
        {"OPTIONS", true, 5, 4, MenuEffect::FadingOut},
        {"DIFFICULTYS", true, 5, 7, MenuEffect::FadingOut},
        {"LOADSCREEN1", true, 5, 8, MenuEffect::FadingOut},
        {"MAIN", true, 5, 3, MenuEffect::FadingOut},
        {"NEWQUEST", true, 5, 7, MenuEffect::FadingIn},
        {"FREEPLAY", true, 5, 7, MenuEffect::FadingIn},
        {"NULL", true, 5, 17, MenuEffect::FadingIn},
        {"SOUND", true, 5, 17, MenuEffect::FadingIn},
        {"main", true, 5, 17, MenuEffect::FadingOut}, // keywords are case-sensitive
        {"NOWHERE", true, 5, 17, MenuEffect::FadingOut},
    };
    for (const Case& c : cases) {
        MenuPage& page = AtRest(LoadScript(5, std::string("AddButton('Go', 0, 0, '") + c.target + "')"));
        EXPECT_EQ(Confirm(), c.keepsControl) << c.target;
        EXPECT_EQ(g_currentPage, c.currentPage) << c.target;
        EXPECT_EQ(g_pendingPage, c.pendingPage) << c.target;
        EXPECT_EQ(page.effect, c.effect) << c.target;
        // The menu and the pending page are reset, since a destination left by one keyword would
        // show up in the expectations for the next.
        menu.Shutdown();
        menu.Initialize(800, 600);
        g_pendingPage = kNoPendingPage;
    }
}


// Quitting takes two updates that return false. The first shuts the menu down and raises
// exitRequested; the second finds that flag, clears it and hands back again. After that the menu
// returns true as usual.
TEST_F(MenuTest, ExitQuitsAndTheNextUpdateHandsBackOnceMore)
{
    AtRest(LoadScript(3, "AddButton('Exit', 0, 0, 'EXIT')"));
    PressKey(SDL_SCANCODE_A);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(g_currentPage, kPageQuit);
    // Any MenuPage reference taken before this frame is dead by now, so the page is looked up
    // again.
    EXPECT_EQ(menu.Page(3), nullptr); // the menu shut itself down
    EXPECT_TRUE(menu.exitRequested);
    ReleaseKey(SDL_SCANCODE_A);
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(menu.exitRequested);
    EXPECT_TRUE(Frame());
}

TEST_F(MenuTest, QuestKeywordsSetUpTheWorldMap)
{
    CWorldMap& map = CWorldMap::Instance();
    struct Case {
        const char* target;
        bool freePlay;
    };
    const Case cases[] = {{"NEWQUEST", false}, {"FREEPLAY", true}};
    for (const Case& c : cases) {
        // Both fields start at values the keyword has to change or leave alone: freePlay is the
        // opposite of what is expected, and progress 2 shows that only NEWQUEST resets it to 0.
        map.questProgress = 2;
        map.freePlay = !c.freePlay;
        AtRest(LoadScript(3, std::string("AddButton('Go', 0, 0, '") + c.target + "')"));
        ASSERT_TRUE(Confirm());
        EXPECT_EQ(map.freePlay, c.freePlay) << c.target;
        EXPECT_EQ(map.questProgress, c.freePlay ? 2 : 0) << c.target;
        // The page switches a frame or two later without fading out.
        Frame();
        Frame();
        EXPECT_EQ(g_currentPage, 7) << c.target;
        EXPECT_FLOAT_EQ(menu.Page(3)->alpha, 1.0f) << c.target;
        EXPECT_EQ(menu.Page(3)->effect, MenuEffect::FadingIn) << c.target;
    }
    map.questProgress = 0;
    map.freePlay = false;
}

TEST_F(MenuTest, ContinueQuestReadsTheSaveAndEntersTheMap)
{
    CWorldMap& map = CWorldMap::Instance();
    map.freePlay = true;
    // Two 32-bit numbers with the low byte first: difficulty 2, then quest progress 1.
    const unsigned char save[] = {2, 0, 0, 0, 1, 0, 0, 0};
    WriteFile("Status.sav", std::string(reinterpret_cast<const char*>(save), sizeof save));
    AtRest(LoadScript(3, "AddButton('Continue', 0, 0, 'LOADQUEST')"));
    EXPECT_TRUE(Confirm()); // the menu keeps control for the rest of the frame
    EXPECT_EQ(map.difficulty, 2);
    EXPECT_EQ(map.questProgress, 1);
    EXPECT_FALSE(map.freePlay);
    // The page and the game state change during the Confirm itself, with no fade and no pending
    // page, even though it returns true.
    EXPECT_EQ(g_currentPage, 9);
    EXPECT_EQ(TheGame().state, kStateWorldMap);
    map.difficulty = 0;
    map.questProgress = 0;
}

TEST_F(MenuTest, DifficultyChoicesHandBackWithTheFirstChoiceSelectedAgain)
{
    struct Case {
        int button;
        int difficulty;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}};
    for (const Case& c : cases) {
        // None of the three buttons sets -1, so a difficulty left from the previous pass cannot
        // satisfy the check.
        CWorldMap::Instance().difficulty = -1;
        MenuPage& page = AtRest(LoadScript(7, "AddButton('Easy', 100, 330, 'EASY') AddButton('Medium', 360, 330, 'MEDIUM') "
                                              "AddButton('Hard', 640, 330, 'HARD')"));
        for (int i = 0; i < c.button; ++i)
            StrumDown();
        EXPECT_FALSE(Confirm());
        EXPECT_EQ(g_currentPage, 9);
        EXPECT_EQ(CWorldMap::Instance().difficulty, c.difficulty);
        // For Hard the selection had been strummed to index 2, so this shows that it really goes
        // back to 0.
        EXPECT_EQ(page.SelectedIndex(), 0) << "button " << c.button;
    }
    CWorldMap::Instance().difficulty = 0;
}

TEST_F(MenuTest, BackOnTheDifficultyPageReturnsToTheMainMenu)
{
    MenuPage& page = AtRest(LoadScript(7, kThreeButtons));
    AtRest(LoadScript(5, kThreeButtons));
    // Loading page 5 made it current, so page 7 is chosen again before the strums, which move its
    // selection to 2 for Back to reset.
    g_currentPage = 7;
    StrumDown();
    StrumDown();
    ASSERT_TRUE(Back());
    EXPECT_EQ(page.SelectedIndex(), 0);
    Frame();
    EXPECT_EQ(g_currentPage, 3);
    EXPECT_EQ(page.effect, MenuEffect::FadingIn); // it fades in when it is shown again

    g_currentPage = 5; // Back means nothing on other pages
    // Index 1 is selected so that a Back which wrongly reset the selection would be noticed.
    menu.Page(5)->Select(1);
    ASSERT_TRUE(Back());
    EXPECT_EQ(g_pendingPage, kNoPendingPage);
    EXPECT_EQ(menu.Page(5)->SelectedIndex(), 1);
}

// With no button there is no index to act on or move, yet Confirm and a strum must both return
// true and leave the page as it was.
TEST_F(MenuTest, ConfirmOnAPageWithoutButtonsDoesNothing)
{
    MenuPage& page = AtRest(LoadScript(5, "SetPageTitle('Empty', 0, 0)"));
    EXPECT_TRUE(Confirm());
    EXPECT_TRUE(StrumDown());
    EXPECT_EQ(g_currentPage, 5);
    EXPECT_EQ(g_pendingPage, kNoPendingPage);
    EXPECT_NE(page.effect, MenuEffect::FadingOut);
}

// Until loading is cleared, Confirm is swallowed: the menu keeps control and page 8 stays.
// Afterwards the same button starts play on page 10.
TEST_F(MenuTest, LoadingPageIgnoresConfirmUntilTheLevelIsLoaded)
{
    AtRest(LoadScript(8, "AddButton('Play', 0, 0, 'GAME')"));
    menu.loading = true;
    EXPECT_TRUE(Confirm());
    EXPECT_EQ(g_currentPage, 8);
    menu.loading = false;
    EXPECT_FALSE(Confirm());
    EXPECT_EQ(g_currentPage, 10);
    EXPECT_EQ(menu.Page(8)->effect, MenuEffect::FadingIn) << "re-armed for the next level";
}

// Page 12 does not act on its buttons: strums and Back do nothing, and Confirm leads to page 13
// although the first button targets MAIN.
TEST_F(MenuTest, ScoreInformationWaitsForConfirmOnly)
{
    MenuPage& page = AtRest(LoadScript(12, "AddButton('a', 0, 0, 'MAIN') AddButton('b', 0, 0, 'RETRY')"));
    AtRest(LoadScript(13, "AddButton('World Map', 370, 200, 'WORLDMAP')"));
    g_currentPage = 12;
    menu.initialsDone = false;
    StrumDown();
    StrumUp();
    Back();
    EXPECT_EQ(page.SelectedIndex(), 0);
    EXPECT_EQ(g_pendingPage, kNoPendingPage);
    EXPECT_EQ(g_currentPage, 12);

    // The key is pressed and released by hand, so that the state between the two frames can be
    // checked: 13 is pending while 12 is still current.
    PressKey(SDL_SCANCODE_A);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(g_pendingPage, 13);
    EXPECT_EQ(g_currentPage, 12);
    ReleaseKey(SDL_SCANCODE_A);
    EXPECT_TRUE(Frame()); // page 12 is at rest: the switch comes with the next update
    EXPECT_EQ(g_currentPage, 13);
    EXPECT_FLOAT_EQ(page.alpha, 1.0f) << "page 12 does not fade out";
    EXPECT_EQ(page.effect, MenuEffect::FadingIn);
    EXPECT_TRUE(menu.initialsDone) << "without a high-score table no score qualifies";
}

// The same WORLDMAP button is confirmed on both pages with the same quest state. On page 14
// progress stays at 0 and no file is written; on page 13 it rises to 1 and is saved.
TEST_F(MenuTest, WorldMapAdvancesTheQuestOnlyFromTheVictoryPage)
{
    struct Case {
        int page;
        int progress;
        bool saved;
    };
    const Case cases[] = {{14, 0, false}, {13, 1, true}};
    CWorldMap& map = CWorldMap::Instance();
    for (const Case& c : cases) {
        // A save written in an earlier pass would make the check for the file meaningless.
        std::filesystem::remove(scratch / "Status.sav");
        map.questProgress = 0;
        map.selectedLevel = 0;
        map.difficulty = 1;
        map.freePlay = false;
        AtRest(LoadScript(c.page, "AddButton('World Map', 370, 200, 'WORLDMAP')"));
        EXPECT_FALSE(Confirm());
        EXPECT_EQ(g_currentPage, 9);
        EXPECT_EQ(map.questProgress, c.progress) << "page " << c.page;
        EXPECT_EQ(std::filesystem::exists(scratch / "Status.sav"), c.saved) << "page " << c.page;
    }
    map.questProgress = 0;
    map.difficulty = 0;
}

TEST_F(MenuTest, VictoryPageRunsTheInitialsEntryBeforeItsButtonsWork)
{
    CPlayerStats& stats = CPlayerStats::Instance();
    // The whole stats object is copied because it is a singleton; the last line of the test puts
    // it back.
    const CPlayerStats saved = stats;
    stats.score = 5000;
    CHighScores table; // a fresh table: any score above 0 qualifies
    WriteFile("song.hss", "");
    table.Load("song.hss");
    menu.highScores = &table;
    CWorldMap::Instance().questProgress = 0;
    CWorldMap::Instance().selectedLevel = 0;
    CWorldMap::Instance().freePlay = false; // a quest win
    AtRest(LoadScript(13, "AddButton('World Map', 370, 200, 'WORLDMAP') AddButton('Retry', 370, 480, 'RETRY')"));
    // Loading page 13 does not by itself finish the entry; this marks it as still to be done, so
    // that strums and Confirm go to the initials first.
    menu.initialsDone = false;

    StrumDown(); // spells a letter instead of moving the selection
    EXPECT_EQ(menu.Page(13)->SelectedIndex(), 0);
    EXPECT_TRUE(Confirm()); // moves the entry's cursor; no button action yet
    EXPECT_EQ(g_currentPage, 13);
    EXPECT_FALSE(menu.initialsDone);

    PressKey(SDL_SCANCODE_RETURN); // Start finishes the entry
    Frame();
    ReleaseKey(SDL_SCANCODE_RETURN);
    // One more update with no time passing, after which the entry counts as finished.
    Frame(0.0f);
    EXPECT_TRUE(menu.initialsDone);
    // The fresh table has nothing to outrank the new score, so it lands in the first place.
    EXPECT_EQ(table.Entry(0).score, stats.TotalScore());

    EXPECT_FALSE(Confirm()); // now the first button works
    EXPECT_EQ(g_currentPage, 9);
    EXPECT_EQ(CWorldMap::Instance().questProgress, 1);
    CWorldMap::Instance().questProgress = 0;
    stats = saved;
}

} // namespace
