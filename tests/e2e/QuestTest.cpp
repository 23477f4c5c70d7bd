// A quest played from the main menu as a player would: the acts, a song won by the
// autoplayer, the initials, the saves byte by byte, the next level on the map, a defeat, and
// the finale after the third level with its skip to the credits.
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "quest/WorldMap.h"
#include "rhythm/PlayerStats.h"
#include "ui/Credits.h"
#include "ui/Cutscene.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

// The songs are cut to their first seconds: the flow is under test here, and the free-play
// test plays a whole song.
constexpr float kShortSongMs = 12000.0f;

void ShortenChart(GameSession& session, const std::string& chart)
{
    session.Data().Replace(chart, steps::ShortenedChart(chart, kShortSongMs));
}

TEST(Quest, NewQuestOnMediumWinsTheTavernSavesAndOpensTheForest)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ShortenChart(session, "Assets/Songs/Tavern_Medium.kzb");
    CWorldMap& map = CWorldMap::Instance();

    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::NewQuest(session, "Medium"));
    EXPECT_EQ(map.difficulty, 1);
    ASSERT_EQ(map.Levels().size(), 1u) << "a new quest offers the first level only";
    ASSERT_TRUE(steps::PickLevel(session, "Tavern"));
    ASSERT_TRUE(steps::SkipActAndPlay(session));
    EXPECT_EQ(TheGame().levelNumber, 1);

    session.SetAutoplay(true);
    ASSERT_TRUE(steps::PlayToResult(session, 12, 60.0));
    session.SetAutoplay(false);
    const CPlayerStats& stats = CPlayerStats::Instance();
    EXPECT_GT(stats.notesHit, 10);
    EXPECT_EQ(stats.notesHit, TheGame().noteTrack.TotalNotes());
    EXPECT_EQ(stats.notesMissed, 0);
    const auto total = static_cast<uint32_t>(stats.TotalScore());
    ASSERT_GT(total, 0u);

    // B (two steps down from the cursor's "_"), A, then Z (one step up to A, one more wraps).
    ASSERT_TRUE(steps::EnterInitials(session, {DIK_DOWN, DIK_DOWN, DIK_A, DIK_DOWN, DIK_A, DIK_UP, DIK_UP}));
    EXPECT_EQ(session.Data().Read("Assets/Songs/Tavern_Medium.hss"), steps::HighScoreFile("BAZ", total));
    const Bytes accuracies = session.Data().Read("Assets/Songs/Tavern_Medium.acc");
    EXPECT_EQ(std::string(accuracies.begin(), accuracies.end()), std::to_string(total) + " 100.0\n0 -\n0 -\n0 -\n0 -\n")
        << "every note hit, beside the score";
    EXPECT_EQ(session.Data().Read("Status.sav"), (Bytes{1, 0, 0, 0, 1, 0, 0, 0})) << "the win is saved before any button";

    ASSERT_TRUE(steps::Choose(session, "World Map"));
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 5.0)) << steps::Where();
    EXPECT_EQ(session.Data().Read("Status.sav"), (Bytes{1, 0, 0, 0, 1, 0, 0, 0}));
    ASSERT_EQ(map.Levels().size(), 2u);
    EXPECT_STREQ(map.Levels()[1].levelName, "Forest");

    ASSERT_TRUE(steps::PickLevel(session, "Forest"));
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateCutscene; }, 2.0)) << steps::Where();
    auto written = session.Data().WrittenFiles();
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"Assets/Songs/Tavern_Medium.acc", "Assets/Songs/Tavern_Medium.hss",
                                                 "Status.sav"}));
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
}

// Two wins in a row, left by Retry and then by Main Menu: the quest is saved at each win, and
// each victory page opens on its first button, whatever was chosen on it the last time.
TEST(Quest, WinsAreSavedWhicheverButtonFollowsAndEachVictoryPageOpensOnWorldMap)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ShortenChart(session, "Assets/Songs/Tavern_Easy.kzb");
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::NewQuest(session, "Easy"));
    ASSERT_TRUE(steps::PickLevel(session, "Tavern"));
    ASSERT_TRUE(steps::SkipActAndPlay(session));

    const Bytes wonTavern{0, 0, 0, 0, 1, 0, 0, 0};
    for (const char* button : {"Retry", "Main Menu"}) {
        SCOPED_TRACE(button);
        session.SetAutoplay(true);
        ASSERT_TRUE(steps::PlayToResult(session, 12, 60.0));
        session.SetAutoplay(false);
        EXPECT_EQ(session.Data().Read("Status.sav"), wonTavern);
        ASSERT_TRUE(steps::EnterInitials(session, {}));
        const MenuPage* victory = CMenuSystem::Instance().Page(13);
        ASSERT_NE(victory, nullptr);
        EXPECT_EQ(victory->SelectedIndex(), 0) << "the victory page opens on World Map";
        ASSERT_TRUE(steps::Choose(session, button));
        if (std::string(button) == "Retry") {
            ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStatePlaying; }, 5.0)) << steps::Where();
        }
    }
    ASSERT_TRUE(steps::ToMainMenu(session));
    EXPECT_EQ(session.Data().Read("Status.sav"), wonTavern) << "both wins kept without World Map";
}

TEST(Quest, WithoutInputThePartyFallsAndTheLosePageLeadsBackToTheMap)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::NewQuest(session, "Easy"));
    ASSERT_TRUE(steps::PickLevel(session, "Tavern"));
    ASSERT_TRUE(steps::SkipActAndPlay(session));

    // Nobody plays, so nothing needs fine frames: four a second let the party fall in fewer.
    ASSERT_TRUE(steps::PlayToResult(session, 14, 120.0, 0.25));
    EXPECT_LE(CPlayerStats::Instance().partyLife, 0);
    EXPECT_EQ(CPlayerStats::Instance().notesHit, 0);

    ASSERT_TRUE(steps::Choose(session, "World Map"));
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 5.0)) << steps::Where();
    EXPECT_EQ(CWorldMap::Instance().Levels().size(), 1u) << "a defeat does not advance the quest";
    EXPECT_TRUE(session.Data().WrittenFiles().empty());
}

TEST(Quest, WinningTheThirdLevelPlaysTheFinaleWhoseSkipRunsTheCredits)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ShortenChart(session, "Assets/Songs/Volcano_Medium.kzb");
    session.Data().Replace("Status.sav", Bytes{1, 0, 0, 0, 2, 0, 0, 0});

    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::Choose(session, "Continue Quest"));
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 5.0)) << steps::Where();
    ASSERT_EQ(CWorldMap::Instance().Levels().size(), 3u);
    ASSERT_TRUE(steps::PickLevel(session, "Volcano"));
    ASSERT_TRUE(steps::SkipActAndPlay(session));
    EXPECT_EQ(TheGame().levelNumber, 3);

    session.SetAutoplay(true);
    ASSERT_TRUE(steps::PlayToResult(session, 12, 60.0));
    session.SetAutoplay(false);
    ASSERT_TRUE(steps::EnterInitials(session, {}));
    ASSERT_TRUE(steps::Choose(session, "World Map"));

    CCutscene& cutscene = CCutscene::Instance();
    ASSERT_EQ(TheGame().state, kStateCutscene) << "the finale instead of the map";
    EXPECT_EQ(session.Data().Read("Status.sav"), (Bytes{1, 0, 0, 0, 2, 0, 0, 0}));
    ASSERT_TRUE(session.RunUntil([&] { return cutscene.finale; }, 10.0)) << "the finale's narration";
    session.Tap(DIK_A);
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateCredits; }, 1.0)) << steps::Where();

    ASSERT_TRUE(session.RunUntil([] { return CCredits::Instance().Scroll() < 300.0f; }, 10.0));
    EXPECT_TRUE(CCredits::Instance().Lines().front().visible);
    session.Tap(DIK_ESCAPE);
    EXPECT_TRUE(steps::ToMainMenu(session));
}

} // namespace
