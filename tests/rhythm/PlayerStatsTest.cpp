/*
 * Checks the score keeping of a song on plain CPlayerStats objects, without a track, sound or
 * screen. Hits, misses and hold time go in through the methods, and the tests read the public
 * fields they change: score, multiplier, streak, morale and mana. Where a limit matters, a field
 * is first set directly to a value next to it. Apart from the check of the shared instance, the
 * tests build their own objects, so no state passes from one test to another.
 */
#include "rhythm/PlayerStats.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerStats, StartValuesAndReset)
{
    CPlayerStats stats;
    EXPECT_EQ(stats.morale, 50);
    EXPECT_EQ(stats.multiplier, 1);
    EXPECT_EQ(stats.partyLife, 100);
    EXPECT_EQ(stats.score, 0);
    EXPECT_EQ(stats.mana, 0.0f);

    stats.SetPartyMaxLife(80);
    stats.SetEnemyMaxLife(40);
    stats.SetEnemyLife(30);
    // The note value is 500 divided by the note count, so 250 notes give the 2 expected after the
    // reset.
    stats.SetNoteCount(250.0f);
    for (int i = 0; i < 15; ++i)
        stats.NoteHit(false);
    stats.StrumMiss();
    stats.partyLife = 7;
    stats.Reset();
    EXPECT_EQ(stats.score, 0);
    EXPECT_EQ(stats.multiplier, 1);
    EXPECT_EQ(stats.streak, 0);
    EXPECT_EQ(stats.notesHit, 0);
    EXPECT_EQ(stats.notesMissed, 0);
    EXPECT_EQ(stats.morale, 50);
    EXPECT_EQ(stats.partyLife, 100);
    EXPECT_EQ(stats.mana, 0.0f);
    // Reset keeps what the level set.
    EXPECT_EQ(stats.partyMaxLife, 80.0f);
    EXPECT_EQ(stats.enemyMaxLife, 40);
    EXPECT_EQ(stats.enemyLife, 30);
    EXPECT_EQ(stats.noteValue, 2.0f);
}

TEST(PlayerStats, HitsInARowRaiseTheMultiplier)
{
    struct Case {
        int hits;
        int score;
        int multiplier;
        int streak;
    };
    // A hit scores 50 times the multiplier. Hits 1 to 11 give 550, hits 12 to 21 give 100 each for
    // 1550, hits 22 to 31 give 150 each for 3050. The hit that raises to 2 or 3 already counts as
    // the first of the new streak, but the one that reaches 4 leaves the streak at 0.
    const Case cases[] = {
        {1, 50, 1, 1},
        {10, 500, 1, 10},
        {11, 550, 2, 1},   // the raising hit still scores at the old multiplier
        {12, 650, 2, 2},
        {21, 1550, 3, 1},
        {30, 2900, 3, 10},
        {31, 3050, 4, 0},
        {33, 3450, 4, 0},  // at 4 each hit adds 200 and the streak stays 0
    };
    for (const Case& c : cases) {
        CPlayerStats stats;
        for (int i = 0; i < c.hits; ++i)
            stats.NoteHit(false);
        EXPECT_EQ(stats.score, c.score) << c.hits << " hits";
        EXPECT_EQ(stats.multiplier, c.multiplier) << c.hits << " hits";
        EXPECT_EQ(stats.streak, c.streak) << c.hits << " hits";
        EXPECT_EQ(stats.notesHit, c.hits);
    }
}

TEST(PlayerStats, MissesResetTheMultiplierAndLowerMorale)
{
    // Only a note that passes unplayed counts as missed: hit + missed add up to the chart.
    struct Case {
        // A pointer to the method lets one table run both kinds of miss.
        void (CPlayerStats::*miss)();
        int startMorale;
        int morale;
        int missed;
    };
    // A stray strum costs 1 morale and a passed note 2, and morale stops at 0: from 1, a passed
    // note gives 0 and not -1.
    const Case cases[] = {
        {&CPlayerStats::StrumMiss, 50, 49, 0},
        {&CPlayerStats::NotePassed, 50, 48, 1},
        {&CPlayerStats::StrumMiss, 0, 0, 0},
        {&CPlayerStats::NotePassed, 1, 0, 1},
        {&CPlayerStats::NotePassed, 0, 0, 1},
    };
    for (const Case& c : cases) {
        CPlayerStats stats;
        for (int i = 0; i < 25; ++i)
            stats.NoteHit(false); // multiplier 3, streak 5
        ASSERT_EQ(stats.multiplier, 3);
        // Set after the hits, because they raise morale as well.
        stats.morale = c.startMorale;
        (stats.*c.miss)();
        EXPECT_EQ(stats.morale, c.morale);
        EXPECT_EQ(stats.multiplier, 1);
        EXPECT_EQ(stats.streak, 0);
        EXPECT_EQ(stats.notesMissed, c.missed);
    }
}

TEST(PlayerStats, MoraleAndManaAreCapped)
{
    CPlayerStats stats;
    stats.morale = 100;
    // Only half a point below the cap, so the sum of the hit would go over 100 and has to be cut.
    stats.mana = 99.5f;
    stats.NoteHit(false);
    EXPECT_EQ(stats.morale, 100);
    EXPECT_EQ(stats.mana, 100.0f);

    stats.morale = 101; // left by the healing spell: a hit brings it back into range
    stats.NoteHit(false);
    EXPECT_EQ(stats.morale, 100);
}

TEST(PlayerStats, ActiveSpellStopsManaButNotMoraleOrScore)
{
    CPlayerStats stats;
    stats.mana = 40.0f;
    // The argument tells that a spell is active. Mana stays at 40, while morale still rises from
    // 50 to 51 and the score by 50.
    stats.NoteHit(true);
    EXPECT_EQ(stats.mana, 40.0f);
    EXPECT_EQ(stats.morale, 51);
    EXPECT_EQ(stats.score, 50);
}

TEST(PlayerStats, HoldsEarnTheMultiplierSixtyTimesASecondHowEverTheTimeIsCut)
{
    // One second at multiplier 3 is worth 180 points in one piece or in frames of any length.
    const struct {
        double frameSeconds;
        int frames;
    } cases[] = {{1.0, 1}, {1.0 / 30.0, 30}, {1.0 / 60.0, 60}, {1.0 / 144.0, 144}, {0.002, 500}};
    for (const auto& c : cases) {
        CPlayerStats stats;
        stats.multiplier = 3;
        // A frame of 0.002 s earns 0.36 points at multiplier 3. The fraction must be carried to
        // the next call, since dropping it each time would leave the score at 0 after 500 frames.
        for (int i = 0; i < c.frames; ++i)
            stats.HoldFor(c.frameSeconds);
        EXPECT_NEAR(stats.score, 180, 1) << c.frames << " frames";
        stats.Reset();
        // The reset puts the multiplier back to 1, so this earns 0.6 points. A remainder of 0.4 or
        // more kept from before would turn it into a whole point.
        stats.HoldFor(0.01); // the part of a point left over is gone after a reset
        EXPECT_EQ(stats.score, 0);
    }
}

TEST(PlayerStats, LifeSettersAndNoteValue)
{
    CPlayerStats stats;
    stats.SetPartyMaxLife(100);
    EXPECT_EQ(stats.partyHalfLife, 50.0f);
    EXPECT_EQ(stats.partyQuarterLife, 25.0f);
    stats.SetEnemyLife(-5);
    EXPECT_EQ(stats.enemyLife, 0);
    stats.SetEnemyLife(12);
    EXPECT_EQ(stats.enemyLife, 12);
    stats.SetNoteCount(400.0f);
    EXPECT_EQ(stats.noteValue, 1.25f);
    // A chart without notes gives a value of 0 instead of a division by zero.
    stats.SetNoteCount(0.0f);
    EXPECT_EQ(stats.noteValue, 0.0f);
}

TEST(PlayerStats, Bonuses)
{
    struct Case {
        int partyLife, partyMax, enemyLife, enemyMax;
        int partyBonus, enemyBonus;
    };
    // Each bonus is at most 25000. The party's grows with the share of life left, the enemy's with
    // the share taken away: 30 of 60 gives 12500.
    const Case cases[] = {
        {50, 100, 0, 60, 12500, 25000},
        {100, 100, 60, 60, 25000, 0},
        {-20, 100, 30, 60, 0, 12500},
        {40, 0, 10, 0, 0, 0}, // no maximum life: no bonus rather than infinity
    };
    for (const Case& c : cases) {
        CPlayerStats stats;
        // Assigned directly, so the -20 of the third case reaches the bonus calculation, which
        // must give 0 and not a negative bonus.
        stats.partyLife = c.partyLife;
        stats.SetPartyMaxLife(c.partyMax);
        stats.SetEnemyMaxLife(c.enemyMax);
        stats.SetEnemyLife(c.enemyLife);
        EXPECT_EQ(stats.PartyLifeBonus(), c.partyBonus) << c.partyLife << "/" << c.partyMax;
        EXPECT_EQ(stats.EnemyLifeBonus(), c.enemyBonus) << c.enemyLife << "/" << c.enemyMax;
    }
}

TEST(PlayerStats, TotalScoreAddsBonusesAndAPointPerHitButNoneForAMiss)
{
    CPlayerStats stats;
    stats.SetPartyMaxLife(100);
    stats.SetEnemyMaxLife(10);
    stats.SetEnemyLife(0);
    stats.partyLife = 50;
    stats.NoteHit(false);
    stats.NoteHit(false);
    stats.StrumMiss();
    stats.NotePassed();
    // Two hits at 50 make 100, half the party's life 12500, the dead enemy 25000, and the hits add
    // 2. The stray strum and the passed note change nothing here.
    EXPECT_EQ(stats.TotalScore(), 100 + 12500 + 25000 + 2);
}

TEST(PlayerStats, InstanceIsOneObject)
{
    // Callers keep references to this object, as the note track fixture does, so each call must
    // return the same one.
    EXPECT_EQ(&CPlayerStats::Instance(), &CPlayerStats::Instance());
}

} // namespace
