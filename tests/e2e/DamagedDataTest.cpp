// A data folder with a damaged song list or a missing chart: the player is told which file is
// at fault and is back where a choice can be made, never stuck and never handed a free win.
#include "app/BattleThread.h"
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "quest/WorldMap.h"
#include "ui/MenuPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

constexpr int kWarmup = 3;
const std::vector<unsigned char> kGarbage = {'n', 'o', 't', '\n', 'a', '\n', 'l', 'i', 's', 't'};

bool Mentions(const std::vector<std::string>& messages, const std::string& text)
{
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return message.find(text) != std::string::npos; });
}

TEST(DamagedData, AMissingChartIsNamedAndTheSongIsNotPlayedNorWon)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    std::filesystem::remove(session.Data().Root() / "Assets/Songs/Warmup_Easy.kzb");
    CWorldMap::Instance().difficulty = 0;
    TheGame().PlayFreePlayLevel(kWarmup); // what --play does
    EXPECT_TRUE(Mentions(session.Messages(), "Assets/Songs/Warmup_Easy.kzb")) << steps::Where();
    EXPECT_EQ(TheGame().state, kStateWorldMap) << steps::Where();
    EXPECT_FALSE(IsBattleThreadRunning());
    // The map works: another song can be chosen from it.
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 2.0));
    EXPECT_EQ(CWorldMap::Instance().Levels().size(), 6u);
}

TEST(DamagedData, ABrokenFreePlayListWithPlayIsNamedAndTheMainMenuWorks)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    session.Data().Replace("Scripts/FreeMode.txt", kGarbage);
    TheGame().PlayFreePlayLevel(kWarmup);
    EXPECT_TRUE(Mentions(session.Messages(), "Scripts/FreeMode.txt")) << steps::Where();
    EXPECT_EQ(TheGame().state, kStateMenu);
    EXPECT_EQ(g_currentPage, 3);
    ASSERT_TRUE(session.WaitForMenu(3)) << steps::Where();
    ASSERT_TRUE(steps::Choose(session, "Exit"));
    EXPECT_FALSE(session.Frame());
}

TEST(DamagedData, ABrokenQuestListIsNamedAndTheMapGoesBackToTheMainMenu)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    session.Data().Replace("Scripts/worldmap.txt", kGarbage);
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::ChooseOn(session, 3, "New Quest"));
    ASSERT_TRUE(steps::ChooseOn(session, 7, "Easy"));
    ASSERT_TRUE(session.RunUntil([] { return g_currentPage == 3 && TheGame().state == kStateMenu; }, 5.0))
        << steps::Where();
    EXPECT_TRUE(Mentions(session.Messages(), "Scripts/worldmap.txt"));
}

} // namespace
