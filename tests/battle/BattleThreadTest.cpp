/*
 * Runs a battle on its background thread and checks, from the main thread, that it can be started,
 * stopped, restarted, replaced and reset. The usual probe is to start an attack under the battle
 * lock and poll until the fighter is back in its idle clip; no test steps the battle itself, so
 * the change proves that the thread is working. The last test adds rules, presenting and drawing
 * on the main thread while the steps go on.
 */
#include "BattleTestFixture.h"
#include "app/BattleThread.h"
#include "app/CriticalSection.h"
#include "battle/BattleRules.h"
#include "rhythm/PlayerStats.h"

#include <chrono>
#include <fstream>
#include <functional>

namespace {

using namespace battletest;

// Waits, without sleeping, for the battle thread to bring about what the test expects.
bool Eventually(const std::function<bool()>& condition)
{
    // Twenty seconds is the limit for a failing test; a passing one returns as soon as the
    // condition holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline)
        if (condition())
            return true;
    // One last look, in case this thread was held up past the deadline after its previous check.
    return condition();
}

void PlayUnderLock(CBattle& battle, BC fighter, BA action)
{
    CLockGuard guard(BattleLock());
    battle.PlayClip(fighter, action);
}

// Stepping shows: an attack started on the main thread hands over to idle on its own.
bool AttackEndsOnTheThread(BattleScene& scene)
{
    PlayUnderLock(scene.battle, BC::Wedge, BA::Attack);
    return Eventually([&] { return scene.Clip(BC::Wedge) == "WedgeIdle"; });
}

class BattleThreadTest : public BattleTest {
protected:
    void TearDown() override
    {
        // Runs even when an ASSERT leaves the test early, and comes before the base clears the
        // message box hook, so no battle thread carries over into the next test.
        StopBattleThread();
        BattleTest::TearDown();
    }
};

TEST_F(BattleThreadTest, AStoppedThreadCanBeStartedAgain)
{
    BattleScene scene;
    StartBattleThread(scene.battle);
    EXPECT_TRUE(IsBattleThreadRunning());
    EXPECT_TRUE(AttackEndsOnTheThread(scene));
    StopBattleThread();
    EXPECT_FALSE(IsBattleThreadRunning());

    // The first attack has already ended, so the second can reach idle only if the new thread
    // steps the battle.
    StartBattleThread(scene.battle);
    EXPECT_TRUE(AttackEndsOnTheThread(scene)) << "the new thread must not see the old stop request";
}

TEST_F(BattleThreadTest, StoppingTwiceOrWithoutAThreadIsHarmless)
{
    StopBattleThread();
    BattleScene scene;
    StartBattleThread(scene.battle);
    StopBattleThread();
    StopBattleThread();
    EXPECT_FALSE(IsBattleThreadRunning());
}

TEST_F(BattleThreadTest, StartingAgainReplacesTheRunningThread)
{
    BattleScene scene;
    StartBattleThread(scene.battle);
    StartBattleThread(scene.battle);
    EXPECT_TRUE(AttackEndsOnTheThread(scene));
}

TEST_F(BattleThreadTest, ResetUnderTheBattleLockStopsTheThread)
{
    // The retry path holds the battle lock while the reset waits for the thread.
    BattleScene scene;
    StartBattleThread(scene.battle);
    // Proves that the thread is stepping before the reset, so the final check cannot pass merely
    // because it never ran.
    ASSERT_TRUE(AttackEndsOnTheThread(scene));
    {
        CLockGuard guard(BattleLock());
        // If the battle thread could only wait for the lock held here, without noticing the stop
        // request, both threads would wait for ever and this test would hang.
        scene.battle.Reset();
    }
    EXPECT_FALSE(IsBattleThreadRunning());
}

// Hands the rules' clip switches to the battle and drops their sounds.
class ClipsToBattle final : public CBattleEffects {
public:
    explicit ClipsToBattle(CBattle& battle) : battle(battle) {}
    void PlayClip(BattleCharacter fighter, BattleAction action) override { battle.PlayClip(fighter, action); }
    void PlaySound(int) override {}

private:
    // Not owned: the battle must outlive this object.
    CBattle& battle;
};

// Run under ThreadSanitizer (BARDWYN_TSAN) this shows that the battle thread's steps and the
// main thread's clip switches, presenting and drawing share nothing unguarded.
TEST_F(BattleThreadTest, MainThreadSwitchesClipsAndDrawsWhileTheThreadSteps)
{
    BattleFiles files;
    files.gridSide = 16;
    files.keysPerClip = 4;
    BattleScene scene(files);
    // The temporary stream closes at the end of the statement, so the file is complete before Load
    // reads it.
    std::ofstream("duel.bwsf") << "PARTYLIFE\n999\nENEMYLIFE\n999\nWEDGE\n0\n1\n2\nMERVIN\n0\n1\n2\nENEMY\n0\n1\n2\n";
    CBattleRules rules;
    ClipsToBattle effects(scene.battle);
    rules.SetEffects(&effects);
    ASSERT_TRUE(rules.Load("duel.bwsf", "Forest"));

    StartBattleThread(scene.battle);
    CSceneRegistry& registry = CSceneRegistry::Instance();
    float firstX = scene.Drawn(BC::Wedge).x;
    bool moved = false;
    for (int frame = 0; frame < 400; ++frame) {
        if (frame % 4 == 0)
            rules.Update(0.001f);
        scene.battle.Present();
        registry.DrawSceneList();
        registry.DrawModelList();
        moved = moved || scene.Drawn(BC::Wedge).x != firstX;
    }
    rules.PartyDies();
    rules.EnemyDies();
    EXPECT_TRUE(Eventually([&] {
        scene.battle.Present();
        registry.DrawSceneList();
        return !scene.battle.IsAnimating(BC::Wedge) && !scene.battle.IsAnimating(BC::Enemy) &&
               scene.EnemyObject()->IsFading();
    })) << "the deaths end on the thread and the Phantom's fade starts when presented";
    // A finished death stays on its last key: with 4 keys per clip, key 3.
    ExpectAt(scene.Drawn(BC::Wedge), KeyOffset(BA::Death, files.keysPerClip - 1));
    {
        CLockGuard guard(BattleLock());
        scene.battle.Reset();
    }
    EXPECT_TRUE(moved) << "the fighters moved while the main thread drew them";
    // The stats are a single shared instance, so they are reset for the tests that follow.
    CPlayerStats::Instance().Reset();
}

} // namespace
