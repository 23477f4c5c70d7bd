/*
 * Drives CBattleRules through small battle files and checks the lives, the strike timing and the
 * exact order of clips and sounds. The fixture resets the shared CPlayerStats and hooks a recorder
 * into the rules, then a test loads a file, calls Update and reads the stats or the recorder's
 * log. Fighters meant to stay idle get an interval of 999 seconds, while an interval of 0 strikes
 * on the first update with a positive step. Damage and the enemy's target vary from strike to
 * strike, so tests either pick pairs with one possible result or repeat the strike many times.
 */
#include "app/CriticalSection.h"
#include "battle/BattleRules.h"
#include "rhythm/PlayerStats.h"

#include <gtest/gtest.h>

#include "CaseName.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using BC = BattleCharacter;
using BA = BattleAction;

// One clip switch or sound, in the order the rules set them off.
struct Effect {
    // Selects which of the other fields count: fighter and action for a clip switch, sound for a
    // sound.
    bool clip;
    BattleCharacter fighter;
    BattleAction action;
    int sound;
    // Whether the battle lock was held during the call. The recorder fills it truthfully only
    // while checkLock is on.
    bool lockHeld;

    // Leaves lockHeld out, so expected lists also match logs recorded without the lock check.
    // Fields that do not belong to the kind of effect are ignored as well.
    bool operator==(const Effect& o) const
    {
        return clip == o.clip && (clip ? fighter == o.fighter && action == o.action : sound == o.sound);
    }
};

Effect Clip(BattleCharacter fighter, BattleAction action) { return {true, fighter, action, -1, true}; }
// Wedge and Idle are fillers here, since comparing two sounds looks at the id alone.
Effect Sound(int id) { return {false, BC::Wedge, BA::Idle, id, false}; }

// Lets GoogleTest print readable effects when two logs differ; fighters and actions appear as
// their enum numbers.
std::ostream& operator<<(std::ostream& out, const Effect& e)
{
    if (e.clip)
        return out << "clip(" << static_cast<int>(e.fighter) << "," << static_cast<int>(e.action) << ")";
    return out << "sound " << e.sound;
}

// Tries the lock from a second thread, because a lock its owner may enter again would let the
// calling thread succeed and hide that it is held. The helper thread releases what it took, and
// the join makes it safe to read the result.
bool BattleLockHeldElsewhere()
{
    bool taken = false;
    std::thread other([&] {
        taken = BattleLock().TryLock();
        if (taken)
            BattleLock().Unlock();
    });
    other.join();
    return !taken;
}

// Stands in for the real clip and sound output and keeps both kinds in one log, so their order
// relative to each other can be checked.
class RecordedEffects final : public CBattleEffects {
public:
    void PlayClip(BattleCharacter fighter, BattleAction action) override
    {
        log.push_back({true, fighter, action, -1, checkLock && BattleLockHeldElsewhere()});
    }
    void PlaySound(int id) override { log.push_back({false, BC::Wedge, BA::Idle, id, checkLock && BattleLockHeldElsewhere()}); }

    // Off by default because the check starts a thread for each effect, which would slow the tests
    // that run thousands of strikes.
    bool checkLock = false;
    std::vector<Effect> log;
};

std::string WriteBattleFile(const std::string& text)
{
    // Gives each file of this run its own name, so a test that loads two files does not overwrite
    // the first.
    static int serial = 0;
    const std::string path = battletest::TempPath("rules" + std::to_string(serial++) + ".bwsf");
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A battle file with every fighter given as "interval first second".
std::string Fighters(const std::string& wedge, const std::string& mervin, const std::string& enemy)
{
    // Works on its own copy and puts one number on each line: "0 10 11" becomes "0\n10\n11\n".
    auto lines = [](std::string values) {
        std::replace(values.begin(), values.end(), ' ', '\n');
        return values + "\n";
    };
    return "WEDGE\n" + lines(wedge) + "MERVIN\n" + lines(mervin) + "ENEMY\n" + lines(enemy);
}

class BattleRulesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // CPlayerStats is a single shared object, so values left by an earlier test would
        // otherwise leak into the next one.
        stats.Reset();
        stats.enemyLife = 0;
        rules.SetEffects(&effects);
    }

    // Loads a battle with large lives so that only the strikes under test matter.
    void LoadWithLives(const std::string& fighters, const char* level = "Tavern", int life = 999)
    {
        // A life of 999 is the largest a file can carry, since a value of four characters stops
        // the reading. Tests that need more set the stats directly after loading.
        const std::string lives = "PARTYLIFE\n" + std::to_string(life) + "\nENEMYLIFE\n" + std::to_string(life) + "\n";
        ASSERT_TRUE(rules.Load(WriteBattleFile(lives + fighters), level));
        // Drops anything logged during loading, so the log starts with the first update.
        effects.log.clear();
    }

    CPlayerStats& stats = CPlayerStats::Instance();
    // Declared before rules and so destroyed after it: the rules hold a pointer to this recorder.
    RecordedEffects effects;
    CBattleRules rules;
};

struct MoraleCase {
    int morale;
    int partyLoss;  // from the enemy's pair 10/11: raised 12, normal 10, lowered 8
    int enemyLoss;  // from Wedge's pair 20/21: raised 22, normal 20, lowered 18
};

class MoraleChoosesPairs : public BattleRulesTest, public testing::WithParamInterface<MoraleCase> {};

// Wedge and the enemy strike once, Mervin does not. Their pairs differ by one, which leaves a
// single possible damage: at morale 50 the pair 20/21 takes 20 and the enemy goes from 999 to 979.
// Morale is set after loading, so it must be read when the strike happens.
TEST_P(MoraleChoosesPairs, LowMoraleStrengthensTheEnemyHighMoraleTheParty)
{
    LoadWithLives(Fighters("0 20 21", "999 1 2", "0 10 11"));
    stats.morale = GetParam().morale;
    rules.Update(0.1f);
    EXPECT_EQ(stats.partyLife, 999 - GetParam().partyLoss);
    EXPECT_EQ(stats.enemyLife, 999 - GetParam().enemyLoss);
}

// The cases sit on both sides of the limits: 22 is still low, 23 to 74 is normal, and 75 is
// already high.
INSTANTIATE_TEST_SUITE_P(Thresholds, MoraleChoosesPairs,
                         testing::Values(MoraleCase{0, 12, 18}, MoraleCase{22, 12, 18}, MoraleCase{23, 10, 20},
                                         MoraleCase{74, 10, 20}, MoraleCase{75, 8, 22}, MoraleCase{100, 8, 22}),
                         [](const auto& info) { return battletest::CaseName(info.index, "morale " + std::to_string(info.param.morale)); });

struct SpreadCase {
    const char* enemy;
    int lowest;
    int highest;
};

class DamageSpread : public BattleRulesTest, public testing::WithParamInterface<SpreadCase> {};

// The pair 10/20 gives 10 to 19, and 20/10 gives 20 to 29, so the upper end is left out and the
// order of the numbers matters. With ten possible values, 2000 strikes make it very unlikely that
// an end is missed.
TEST_P(DamageSpread, DamageStartsAtTheFirstNumberAndSpansTheirDifference)
{
    LoadWithLives(Fighters("999 1 2", "999 1 2", GetParam().enemy));
    // At most 29 is lost per strike, 58000 over the loop, so the party outlives the loop and the
    // strikes go on.
    stats.partyLife = 1000000;
    // Start beyond any possible damage, so the first strike replaces both.
    int lowest = 1 << 30, highest = -(1 << 30);
    for (int strike = 0; strike < 2000; ++strike) {
        const int before = stats.partyLife;
        rules.Update(0.01f);
        lowest = std::min(lowest, before - stats.partyLife);
        highest = std::max(highest, before - stats.partyLife);
    }
    EXPECT_EQ(lowest, GetParam().lowest);
    EXPECT_EQ(highest, GetParam().highest);
}

// Equal numbers have no spread: the damage is that number (no division by zero).
INSTANTIATE_TEST_SUITE_P(Pairs, DamageSpread,
                         testing::Values(SpreadCase{"0 10 20", 10, 19}, SpreadCase{"0 20 10", 20, 29},
                                         SpreadCase{"0 7 7", 7, 7}),
                         [](const auto& info) { return battletest::CaseName(info.index, info.param.enemy); });

// Each strike takes 10 from a side with 5 lives, yet Mervin and Wedge still strike after the enemy
// has brought the party to -5. Deaths are handled after the strikes of the update.
TEST_F(BattleRulesTest, AllStrikesComeBeforeTheDeathsAndThePartyDiesFirst)
{
    ASSERT_TRUE(rules.Load(WriteBattleFile("PARTYLIFE\n5\nENEMYLIFE\n5\n" + Fighters("0 10 11", "0 10 11", "0 10 11")),
                           "Tavern"));
    effects.log.clear();
    effects.checkLock = true;
    rules.Update(0.1f);

    ASSERT_EQ(effects.log.size(), 15u);
    // The enemy's target varies, so it is read from the log and the matching sound is expected: 22
    // for Wedge, 14 for Mervin.
    const BattleCharacter hurt = effects.log[1].fighter;
    const std::vector<Effect> expected = {
        Clip(BC::Enemy, BA::Attack), Clip(hurt, BA::Hurt), Sound(hurt == BC::Wedge ? 22 : 14),
        Clip(BC::Mervin, BA::Attack), Clip(BC::Enemy, BA::Hurt), Sound(16),
        Clip(BC::Wedge, BA::Attack), Clip(BC::Enemy, BA::Hurt), Sound(16),
        Clip(BC::Wedge, BA::Death), Clip(BC::Mervin, BA::Death), Sound(23), Sound(15),
        Sound(17), Clip(BC::Enemy, BA::Death)};
    EXPECT_EQ(effects.log, expected);
    // Equality ignores lockHeld, so the lock is checked separately: held for clips, free for
    // sounds.
    for (const Effect& e : effects.log)
        EXPECT_EQ(e.lockHeld, e.clip) << e << ": clips switch under the battle lock, sounds play outside it";

    EXPECT_EQ(stats.partyLife, -5) << "party life is not clamped";
    EXPECT_EQ(stats.enemyLife, 0) << "enemy life stops at 0";
    EXPECT_FALSE(rules.IsPartyAlive());
    EXPECT_FALSE(rules.IsEnemyAlive());
    EXPECT_TRUE(rules.IsActive());

    effects.log.clear();
    effects.checkLock = false;
    for (int i = 0; i < 10; ++i)
        rules.Update(1.0f);
    EXPECT_TRUE(effects.log.empty()) << "no strikes once a side is dead";
}

// One update gives exactly three effects: attack, hurt and sound. The clip decides the sound
// expected with it, and 200 strikes give both targets ample chance to appear.
TEST_F(BattleRulesTest, EnemyStrikePairsEachHurtClipWithTheOtherFightersCry)
{
    LoadWithLives(Fighters("999 1 2", "999 1 2", "0 1 2"));
    stats.partyLife = 1000000;
    int wedgeHurts = 0, mervinHurts = 0;
    for (int strike = 0; strike < 200; ++strike) {
        effects.log.clear();
        rules.Update(0.01f);
        ASSERT_EQ(effects.log.size(), 3u);
        ASSERT_EQ(effects.log[0], Clip(BC::Enemy, BA::Attack));
        const bool wedge = effects.log[1].fighter == BC::Wedge;
        EXPECT_EQ(effects.log[1].action, BA::Hurt);
        EXPECT_EQ(effects.log[2], Sound(wedge ? 22 : 14));
        (wedge ? wedgeHurts : mervinHurts)++;
    }
    EXPECT_GT(wedgeHurts, 0);
    EXPECT_GT(mervinHurts, 0);
}

struct IntervalCase {
    int interval;
    float dt;
    int updates;
    int strikes;
};

class StrikeIntervals : public BattleRulesTest, public testing::WithParamInterface<IntervalCase> {};

// With interval 2 and steps of 1 second the timer reads 1, 2, 3 and strikes at 3, because equal is
// not enough. Nine updates give three strikes, at 3, 6 and 9, so the timer restarts from zero;
// carrying the extra second over would give four.
TEST_P(StrikeIntervals, AFighterStrikesOnceItsTimerExceedsItsInterval)
{
    const IntervalCase& c = GetParam();
    LoadWithLives(Fighters("999 1 2", "999 1 2", std::to_string(c.interval) + " 1 2"));
    int strikes = 0;
    for (int i = 0; i < c.updates; ++i) {
        effects.log.clear();
        rules.Update(c.dt);
        // One strike logs several effects but adds just one here.
        strikes += !effects.log.empty();
    }
    EXPECT_EQ(strikes, c.strikes);
}

INSTANTIATE_TEST_SUITE_P(Timers, StrikeIntervals,
                         testing::Values(IntervalCase{0, 0.001f, 10, 10}, IntervalCase{0, 0.0f, 10, 0},
                                         IntervalCase{2, 1.0f, 2, 0}, IntervalCase{2, 1.0f, 3, 1},
                                         IntervalCase{2, 1.0f, 9, 3}),
                         [](const auto& info) {
                             return battletest::CaseName(info.index, "interval " + std::to_string(info.param.interval));
                         });

struct KindCase {
    const char* level;
    EnemyKind kind;
    int hurtSound;   // -1: none
    int deathSound;  // -1: none
};

class EnemyKinds : public BattleRulesTest, public testing::WithParamInterface<KindCase> {};

TEST_P(EnemyKinds, TheLevelNameChoosesTheEnemysSoundsAndTheClipsPlayRegardless)
{
    const KindCase& c = GetParam();
    // An unknown level name keeps the current kind, so the kind has to start from None for the
    // last two cases.
    rules.Reset();
    LoadWithLives(Fighters("999 1 2", "0 1 2", "999 1 2"), c.level);
    EXPECT_EQ(rules.GetEnemyKind(), c.kind);
    rules.Update(0.1f);
    // Called directly, since one strike does not use up 999 lives. The death sound is expected
    // before the death clip.
    rules.EnemyDies();
    std::vector<Effect> expected = {Clip(BC::Mervin, BA::Attack), Clip(BC::Enemy, BA::Hurt)};
    if (c.hurtSound >= 0)
        expected.push_back(Sound(c.hurtSound));
    if (c.deathSound >= 0)
        expected.push_back(Sound(c.deathSound));
    expected.push_back(Clip(BC::Enemy, BA::Death));
    EXPECT_EQ(effects.log, expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, EnemyKinds,
                         testing::Values(KindCase{"Tavern", EnemyKind::Drunkard, 16, 17},
                                         KindCase{"Forest", EnemyKind::Phantom, 18, 19},
                                         KindCase{"Volcano", EnemyKind::Dragon, 20, 21},
                                         KindCase{"volcano", EnemyKind::None, -1, -1},
                                         KindCase{"Swamp", EnemyKind::None, -1, -1}),
                         [](const auto& info) { return battletest::CaseName(info.index, info.param.level); });

// Case and a trailing blank both count, so the level name must match as a whole.
TEST_F(BattleRulesTest, OnlyTheThreeBattleLevelsArmTheBattle)
{
    for (const char* level : {"Swamp", "tavern", "Tavern ", ""}) {
        EXPECT_FALSE(rules.LoadForLevel(level)) << level;
        EXPECT_FALSE(rules.IsActive()) << level;
    }
}

// The level is "Forest", yet the kind stays None: a failed read returns before the level name has
// any effect.
TEST_F(BattleRulesTest, MissingBattleFileChangesNothing)
{
    stats.partyLife = 42;
    EXPECT_FALSE(rules.Load(battletest::TempPath("missing.bwsf"), "Forest"));
    EXPECT_FALSE(rules.IsActive());
    EXPECT_EQ(rules.GetEnemyKind(), EnemyKind::None);
    EXPECT_EQ(stats.partyLife, 42);
}

TEST_F(BattleRulesTest, LoadAfterResetStartsTheTimersFromZeroAndRevivesBothSides)
{
    const std::string file = WriteBattleFile("PARTYLIFE\n50\nENEMYLIFE\n40\n" + Fighters("5 1 2", "5 1 2", "5 1 2"));
    ASSERT_TRUE(rules.Load(file, "Tavern"));
    // Leaves 3 seconds on each timer. If they survived Reset and Load, the next 3 seconds would
    // reach 6, pass the interval of 5 and fill the log.
    rules.Update(3.0f);
    rules.PartyDies();
    rules.EnemyDies();
    rules.Reset();
    EXPECT_FALSE(rules.IsActive());
    EXPECT_EQ(rules.GetEnemyKind(), EnemyKind::None);
    EXPECT_FALSE(rules.IsPartyAlive()) << "Reset leaves who is alive until the next Load";

    ASSERT_TRUE(rules.Load(file, "Forest"));
    EXPECT_TRUE(rules.IsActive());
    EXPECT_TRUE(rules.IsPartyAlive());
    EXPECT_TRUE(rules.IsEnemyAlive());
    EXPECT_EQ(rules.GetEnemyKind(), EnemyKind::Phantom);
    EXPECT_EQ(stats.partyLife, 50);
    EXPECT_EQ(stats.partyMaxLife, 50.0f);
    EXPECT_EQ(stats.enemyMaxLife, 40);
    effects.log.clear();
    rules.Update(3.0f);
    EXPECT_TRUE(effects.log.empty()) << "3 s of a new battle are not yet past a 5 s interval";
    rules.Update(3.0f);
    EXPECT_EQ(effects.log.size(), 9u) << "all three strike at 6 s";
}

// The second Load comes without a Reset and names just Mervin, so it merges into the first. Enemy
// life stays at the 12 left by the fight and is not refilled to 30.
TEST_F(BattleRulesTest, FightersAndLivesAbsentFromAFileKeepTheirValues)
{
    ASSERT_TRUE(rules.Load(WriteBattleFile("ENEMYLIFE\n30\n" + Fighters("1 2 3", "4 5 6", "7 8 9")), "Tavern"));
    stats.enemyLife = 12;
    ASSERT_TRUE(rules.Load(WriteBattleFile("MERVIN\n10\n11\n12\n"), "Swamp"));
    EXPECT_EQ(rules.GetEnemyKind(), EnemyKind::Drunkard) << "an unknown level name keeps the enemy";
    EXPECT_EQ(rules.GetFighter(BC::Wedge).normal.first, 2);
    EXPECT_EQ(rules.GetFighter(BC::Mervin).normal.first, 11);
    EXPECT_EQ(rules.GetFighter(BC::Mervin).raised.second, 14);
    EXPECT_EQ(rules.GetFighter(BC::Enemy).interval, 7);
    EXPECT_EQ(stats.enemyLife, 12);
    EXPECT_EQ(stats.enemyMaxLife, 30);
}

// The clamp applies to the current life alone; the maximum keeps the number from the file.
TEST_F(BattleRulesTest, NegativeEnemyLifeInTheFileIsStoredAsZero)
{
    ASSERT_TRUE(rules.Load(WriteBattleFile("ENEMYLIFE\n-20\n"), "Tavern"));
    EXPECT_EQ(stats.enemyLife, 0);
    EXPECT_EQ(stats.enemyMaxLife, -20);
}

} // namespace
