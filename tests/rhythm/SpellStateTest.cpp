// Casting and ending spells, and what each hit adds while one is active, through judging.
#include "NoteTrackFixture.h"

#include "scene/CameraDirector.h"

namespace {

using namespace notetracktest;

// The spell state is reached through one shared instance, so a flag set by Cast stays in force for
// each HitANote of the test until End clears it.
class SpellTest : public NoteTrackTest {
protected:
    // One strummed green hit of a fresh note.
    void HitANote()
    {
        Load({{0, 0.0f, 0, 0}});
        Step(1.5f);
        Step(0.01f);
        // Notes close in on the on-time line at 3 units per second, so the remaining distance
        // divided by 3 is the time to step: a note 0.6 units away gets a step of 0.2 s. The strum
        // in Judge then falls at the note's on-time moment.
        Step((track->ActiveNotes().front()->y - kOnTimeY) / 3.0f);
        // The count is compared with its value before the strum, because tests call this helper
        // several times and the total need not start at zero.
        const int hits = stats.notesHit;
        Judge(kGreen, true);
        ASSERT_EQ(stats.notesHit, hits + 1);
    }

    CSpellState& spells = CSpellState::Instance();
};

TEST_F(SpellTest, CastAndEndSetTheFlagsAndPlayTheirSounds)
{
    struct Case {
        int spell;
        // A pointer to member lets one loop check a different flag per spell through
        // spells.*c.flag.
        bool CSpellState::*flag;
        int castSound;  // -1: none
        int endSound;
    };
    const Case cases[] = {
        {kSpellHealing, &CSpellState::healing, -1, -1},
        {kSpellDamage, &CSpellState::damage, -1, -1},
        {kSpellAmplify, &CSpellState::amplify, sound::kAttackSpellActivate, sound::kAttackSpellDeactivate},
        {kSpellDefence, &CSpellState::defence, sound::kDefenceSpellActivate, sound::kSpellDeactivate},
    };
    for (const Case& c : cases) {
        // The channel count below is exact, so the end sound of the previous case has to be
        // silenced first.
        CSoundManager::Instance().StopEffects();
        spells.Cast(c.spell);
        EXPECT_TRUE(spells.*c.flag) << c.spell;
        EXPECT_TRUE(spells.IsAnyActive());
        EXPECT_EQ(platform::PlayingChannelCount(), c.castSound < 0 ? 0 : 1) << c.spell;
        if (c.castSound >= 0) {
            EXPECT_TRUE(Playing(c.castSound));
        }

        // The cheer is a marker. A spell with an end sound stops it before playing its own, while
        // healing and damage end without touching the effects.
        CSoundManager::Instance().PlaySound(sound::kCheer);
        spells.End(c.spell);
        EXPECT_FALSE(spells.*c.flag);
        EXPECT_FALSE(spells.IsAnyActive());
        if (c.endSound >= 0) {
            EXPECT_FALSE(Playing(sound::kCheer)) << c.spell << ": ending silences every other effect";
            EXPECT_TRUE(Playing(c.endSound));
        } else {
            EXPECT_TRUE(Playing(sound::kCheer)) << c.spell;
        }
    }
    // Numbers outside the four spells are ignored by Cast and raise no flag.
    for (int other : {0, 5, -1}) {
        spells.Cast(other);
        EXPECT_FALSE(spells.IsAnyActive()) << other;
    }
}

TEST_F(SpellTest, HealingHealsTheLivingPartyUpToItsMaximum)
{
    struct Case {
        int life;
        int healed;
    };
    // A hit heals 2 points and stops at the maximum, so 99 becomes 100. A party at 0 or below
    // stays as it is: healing does not revive it.
    const Case cases[] = {{50, 52}, {99, 100}, {100, 100}, {0, 0}, {-5, -5}};
    spells.Cast(kSpellHealing);
    for (const Case& c : cases) {
        // The hit of the previous case changed these values, so they are set again for each case.
        stats.SetPartyMaxLife(100);
        stats.partyLife = c.life;
        stats.morale = 60;
        stats.mana = 30.0f;
        HitANote();
        EXPECT_EQ(stats.partyLife, c.healed) << c.life;
        EXPECT_EQ(stats.morale, 62) << c.life << ": the hit and the spell each add one";
        EXPECT_EQ(stats.mana, 30.0f) << "no mana while a spell is active";
    }
    // At 100 just one of the two morale points still counts, giving 101 and not 102.
    stats.morale = 100;
    HitANote();
    EXPECT_EQ(stats.morale, 101) << "healing lifts morale past 100";
}

TEST_F(SpellTest, DamageHurtsTheEnemyShakesAndSlashes)
{
    CCameraDirector director;
    // The shared spell state keeps a pointer to this local director, which is why the test sets it
    // back to null before the director goes out of scope.
    spells.SetCameraDirector(&director);
    spells.Cast(kSpellDamage);
    struct Case {
        int enemyLife;
        int after;
    };
    // An enemy already at 0 stays at 0, yet the shake, sound and slash still come with the hit.
    for (const Case c : {Case{10, 9}, Case{0, 0}}) {
        // Sound, overlay and shake are cleared so that the checks prove this hit caused them and
        // not the previous one.
        CSoundManager::Instance().StopEffects();
        spells.slashOverlay = false;
        stats.SetEnemyLife(c.enemyLife);
        director.Reset();
        HitANote();
        EXPECT_EQ(stats.enemyLife, c.after);
        EXPECT_TRUE(director.IsShaking()) << c.enemyLife;
        EXPECT_TRUE(Playing(sound::kDamageHit)) << c.enemyLife;
        EXPECT_TRUE(spells.slashOverlay) << c.enemyLife;
    }
    spells.SetCameraDirector(nullptr);
}

TEST_F(SpellTest, AmplifyLoopStartsAtTheFirstHitAfterTheCast)
{
    spells.Cast(kSpellAmplify);
    EXPECT_FALSE(Playing(sound::kAttackSpellLoop));
    HitANote();
    EXPECT_TRUE(Playing(sound::kAttackSpellLoop));
    // Stopping the loop by hand makes a second start visible: if the next hit started it again, it
    // would be playing.
    CSoundManager::Instance().StopEffects();
    HitANote();
    EXPECT_FALSE(Playing(sound::kAttackSpellLoop)) << "only the first hit starts it";
}

TEST_F(SpellTest, DefenceLoopStartsAtTheFirstUpkeepAfterTheCast)
{
    spells.Cast(kSpellDefence);
    EXPECT_FALSE(Playing(sound::kDefenceSpellLoop));
    // Unlike the amplify loop, this one needs no note hit. The first call after the cast starts it
    // and the second leaves it stopped.
    spells.StartDefenceLoop();
    EXPECT_TRUE(Playing(sound::kDefenceSpellLoop));
    CSoundManager::Instance().StopEffects();
    spells.StartDefenceLoop();
    EXPECT_FALSE(Playing(sound::kDefenceSpellLoop));
}

} // namespace
