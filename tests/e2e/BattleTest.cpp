// The second and third quest levels played from the main menu by the autoplayer: the battle
// of each (its battle file's lives, its enemy, the strikes both ways and the clips they
// switch, the enemy's death at the win) while the level's song runs, and the quest saved.
#include "app/BattleThread.h"
#include "battle/BattleFile.h"
#include "battle/BattleRules.h"
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "quest/WorldMap.h"
#include "rhythm/PlayerStats.h"
#include "scene/ModelInstance.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <set>
#include <string>
#include <thread>

namespace {

using Bytes = std::vector<unsigned char>;

struct QuestBattle {
    const char* level;
    int levelNumber;
    const char* chart;
    const char* battleFile;
    EnemyKind enemy;
    Bytes savedBefore; // Status.sav that offers the level
    Bytes savedAfter;  // after its win
};

const QuestBattle kBattles[] = {
    {"Forest", 2, "Assets/Songs/Forest_Medium.kzb", "Scripts/Level2.bwsf", EnemyKind::Phantom,
     {1, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 2, 0, 0, 0}},
    // The last level: its win keeps the progress (there is no fourth) and plays the finale.
    {"Volcano", 3, "Assets/Songs/Volcano_Medium.kzb", "Scripts/Level3.bwsf", EnemyKind::Dragon,
     {1, 0, 0, 0, 2, 0, 0, 0}, {1, 0, 0, 0, 2, 0, 0, 0}},
};

// Enough of the song for every fighter to strike several times (the slowest strikes every
// three seconds); the whole song is the free-play test's.
constexpr float kSongMs = 20000.0f;

// The Phantom is a scene object of its own texture; the other enemies have none.
const CSceneObject* Phantom()
{
    for (const CSceneObject* object : CSceneRegistry::Instance().SceneList())
        if (object->Mesh() && object->Mesh()->TexturePath() == CSceneObject::kPhantomTexturePath)
            return object;
    return nullptr;
}

std::string ClipName(BattleCharacter fighter)
{
    const AnimationClip* clip = TheGame().battle.CurrentClip(fighter);
    return clip ? clip->name : "";
}

// What the battle showed while the song ran, sampled every frame.
struct BattleSeen {
    std::set<std::string> clips[kBattleCharacters];
    int lowestEnemyLife = 0;
    int lowestPartyLife = 0;
    float lowestPhantom = 1e9f, highestPhantom = -1e9f;
    bool threadRanThroughout = true;

    void Sample()
    {
        const CPlayerStats& stats = CPlayerStats::Instance();
        lowestEnemyLife = std::min(lowestEnemyLife, stats.enemyLife);
        lowestPartyLife = std::min(lowestPartyLife, stats.partyLife);
        for (int fighter = 0; fighter < kBattleCharacters; ++fighter)
            clips[fighter].insert(ClipName(static_cast<BattleCharacter>(fighter)));
        if (const CSceneObject* phantom = Phantom()) {
            const float z = phantom->Transform().Translation().z;
            lowestPhantom = std::min(lowestPhantom, z);
            highestPhantom = std::max(highestPhantom, z);
        }
        threadRanThroughout = threadRanThroughout && IsBattleThreadRunning();
    }
};

void PrintTo(const QuestBattle& battle, std::ostream* out) { *out << battle.level; }

class QuestBattleTest : public ::testing::TestWithParam<QuestBattle> {};

TEST_P(QuestBattleTest, TheAutoplayerWinsTheLevelsBattleWithStrikesBothWaysAndTheEnemyFalls)
{
    const QuestBattle& battle = GetParam();
    BattleFileValues file;
    ASSERT_TRUE(ReadBattleFile(std::string(BARDWYN_DATA_DIR) + "/" + battle.battleFile, file));
    ASSERT_TRUE(file.partyLife && file.enemyLife);

    GameSession session;
    ASSERT_TRUE(session.Opened());
    session.Data().Replace(battle.chart, steps::ShortenedChart(battle.chart, kSongMs));
    session.Data().Replace("Status.sav", battle.savedBefore);

    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::Choose(session, "Continue Quest"));
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 5.0)) << steps::Where();
    ASSERT_TRUE(steps::PickLevel(session, battle.level));
    ASSERT_TRUE(steps::SkipActAndPlay(session));

    CGame& game = TheGame();
    const CBattleRules& rules = CBattleRules::Instance();
    const CPlayerStats& stats = CPlayerStats::Instance();
    EXPECT_EQ(game.levelNumber, battle.levelNumber);
    EXPECT_STREQ(game.levelName, battle.level);
    EXPECT_EQ(rules.GetEnemyKind(), battle.enemy);
    EXPECT_EQ(stats.enemyMaxLife, *file.enemyLife) << "the lives of the level's own battle file";
    EXPECT_EQ(stats.enemyLife, *file.enemyLife);
    EXPECT_EQ(stats.partyLife, *file.partyLife);
    const bool enemyIsPhantom = battle.enemy == EnemyKind::Phantom;
    EXPECT_EQ(Phantom() != nullptr, enemyIsPhantom) << "the Phantom is a scene object, the Dragon a model";
    EXPECT_EQ(CSceneRegistry::Instance().ModelList().size(), enemyIsPhantom ? 1u : 2u) << "Mervin, and the Dragon";

    // The song to its end and the enemy's fall, 1.5 s after the last note.
    BattleSeen seen;
    seen.lowestEnemyLife = stats.enemyLife;
    seen.lowestPartyLife = stats.partyLife;
    session.SetAutoplay(true);
    ASSERT_TRUE(session.RunUntil(
        [&] {
            seen.Sample();
            return game.song.victoryStarted;
        },
        60.0))
        << steps::Where();
    EXPECT_TRUE(seen.threadRanThroughout) << "the battle thread steps the fighters for the whole song";
    EXPECT_FALSE(rules.IsEnemyAlive());
    EXPECT_TRUE(rules.IsPartyAlive());
    EXPECT_EQ(ClipName(BattleCharacter::Enemy), "MobDeath") << "the enemy falls at the win";

    EXPECT_EQ(stats.notesMissed, 0);
    EXPECT_LT(seen.lowestEnemyLife, *file.enemyLife) << "the party strikes";
    EXPECT_LT(seen.lowestPartyLife, *file.partyLife) << "the enemy strikes back";
    EXPECT_GT(seen.lowestPartyLife, 0);
    // A strike switches the striker to its attack and the one struck to its hurt clip. The
    // enemy strikes in the same frame as Wedge (both every two seconds), and Wedge's strike
    // comes last, so the enemy is seen hurt rather than attacking.
    EXPECT_TRUE(seen.clips[0].count("WedgeAttack"));
    EXPECT_TRUE(seen.clips[1].count("MobAttack")) << "Mervin";
    EXPECT_TRUE(seen.clips[2].count("MobHurt")) << "the enemy";
    for (int fighter = 0; fighter < kBattleCharacters; ++fighter)
        EXPECT_EQ(seen.clips[fighter].count(""), 0u) << "fighter " << fighter << " always has a clip";
    if (enemyIsPhantom) {
        EXPECT_GT(seen.highestPhantom - seen.lowestPhantom, 1.0f) << "the Phantom hovers up and down";
    }

    // The victory music, the fighters at rest and the result page. A clip moves on by one key
    // a battle step, and the battle thread steps at a rate of real time: frames of the test
    // clock drawn faster than real time would leave the death clip short of its last key when
    // the song is left. Paced to real time here, as the game runs.
    bool phantomFaded = false;
    ASSERT_TRUE(session.RunUntil(
        [&] {
            const CSceneObject* phantom = Phantom();
            phantomFaded = phantomFaded || (phantom && phantom->IsFading());
            std::this_thread::sleep_for(std::chrono::duration<double>(GameSession::kFrameSeconds));
            return GameSession::MenuAt(12);
        },
        10.0))
        << steps::Where();
    session.SetAutoplay(false);
    EXPECT_EQ(phantomFaded, enemyIsPhantom) << "the Phantom's death ends in a fade";
    EXPECT_FALSE(IsBattleThreadRunning()) << "the battle ends with the song";
    EXPECT_EQ(session.Data().Read("Status.sav"), battle.savedAfter);
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
}

INSTANTIATE_TEST_SUITE_P(SecondAndThirdLevels, QuestBattleTest, ::testing::ValuesIn(kBattles),
                         [](const ::testing::TestParamInfo<QuestBattle>& info) { return std::string(info.param.level); });

} // namespace
